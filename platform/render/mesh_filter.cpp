#include "platform/render/mesh_filter.hpp"

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void MeshFilter::set_mesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    // A static batch holds a copy of the old mesh; have it rebuilt.
    if (auto* r = app().find_system<Renderer>()) r->mark_static_dirty();
}

}  // namespace sy
