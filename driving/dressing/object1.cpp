/*
 * Logs the object's name on a trigger exit or, with a prefix, a collision.
 */
#include "driving/dressing/object1.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void Object1::on_trigger_exit(Collider3D&) { app().log().log(game_object().name); }

void Object1::on_collision_enter(const Collision3D&) { app().log().log("collopoo" + game_object().name); }

}  // namespace sy
