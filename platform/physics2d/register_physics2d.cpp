/*
 * Adds the concrete 2D physics components to the type registry, each under a string that matches
 * its class name. A new component of this kind needs its own line here, since the list is written
 * out by hand.
 */
#include "platform/physics2d/box_collider2d.hpp"
#include "platform/physics2d/circle_collider2d.hpp"
#include "platform/physics2d/edge_collider2d.hpp"
#include "platform/physics2d/physics2d_settings.hpp"
#include "platform/physics2d/polygon_collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/physics2d/wheel_joint2d.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_physics2d_types(TypeRegistry& types) {
    types.add<Rigidbody2D>("Rigidbody2D");
    types.add<CircleCollider2D>("CircleCollider2D");
    types.add<BoxCollider2D>("BoxCollider2D");
    types.add<PolygonCollider2D>("PolygonCollider2D");
    types.add<EdgeCollider2D>("EdgeCollider2D");
    types.add<WheelJoint2D>("WheelJoint2D");
    types.add<Physics2DSettings>("Physics2DSettings");
}

}  // namespace sy
