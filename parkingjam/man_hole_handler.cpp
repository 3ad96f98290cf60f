/*
 * Switches an animator off while a collider tagged Draggable is inside the trigger and on again
 * after it leaves, at once or after two seconds.
 */
#include "parkingjam/man_hole_handler.hpp"

#include "parkingjam/movement_script.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

namespace {
bool is_vehicle(Collider3D& c) { return c.game_object().compare_tag("Draggable"); }
MovementScript* vehicle_of(Collider3D& c) {
    if (auto* m = c.game_object().get_component_in_parent<MovementScript>()) return m;
    return nullptr;
}
}  // namespace

void ManHoleHandler::describe(Describe<ManHoleHandler>& d) {
    d.field("animator", &ManHoleHandler::animator).op("EnableAnimatorAgain", &ManHoleHandler::EnableAnimatorAgain);
}

void ManHoleHandler::awake() {
    if (!animator) animator = game_object().get_component_in_children<Animator>(true);
}

void ManHoleHandler::on_trigger_enter(Collider3D& other) {
    if (!is_vehicle(other)) return;
    if (Animator* a = animator.get()) a->set_enabled(false);
}

// Repeats the switch-off while the overlap lasts, so an animator switched on by another vehicle's
// exit or by the delayed call goes off again.
void ManHoleHandler::on_trigger_stay(Collider3D& other) { on_trigger_enter(other); }

void ManHoleHandler::on_trigger_exit(Collider3D& other) {
    if (!is_vehicle(other)) return;
    Animator* a = animator.get();
    if (!a) return;
    MovementScript* m = vehicle_of(other);
    // A vehicle that is not waiting switches the animator on at once. One with isWaiting set, or a
    // collider for which no MovementScript is found, takes the delayed path.
    if (m && !m->isWaiting) {
        a->set_enabled(true);
    } else if (!a->enabled()) {
        invoke("EnableAnimatorAgain", 2.0f);
    }
}

void ManHoleHandler::EnableAnimatorAgain() {
    if (Animator* a = animator.get()) a->set_enabled(true);
}

}  // namespace sy
