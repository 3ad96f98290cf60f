/*
 * Adds the 3D body, collider and settings behaviours to the type registry under fixed string
 * names; it is one of the module functions that register_platform_types() calls.
 */
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics_settings3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_physics3d_types(TypeRegistry& types) {
    types.add<Rigidbody>("Rigidbody");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    types.add<PhysicsSettings3D>("PhysicsSettings3D");
}

}  // namespace sy
