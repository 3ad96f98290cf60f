/*
 * Binds the render component classes to text names in the TypeRegistry that the caller passes in.
 */
#include "platform/register_platform.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/orthographic_fit.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_render_types(TypeRegistry& types) {
    // The name is written apart from the class, so renaming a class does not change it. Data that
    // refers to a type by name depends on the string staying the same.
    types.add<Camera>("Camera");
    types.add<MeshFilter>("MeshFilter");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<ProceduralMesh>("ProceduralMesh");
    types.add<Light>("Light");
    types.add<LineRenderer>("LineRenderer");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<BlobShadow>("BlobShadow");
    types.add<OrthographicFit>("OrthographicFit");
}

}  // namespace sy
