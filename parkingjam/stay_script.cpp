/*
 * Keeps stayFlag set while a collider tagged Draggable is inside the trigger. Overlaps are not
 * counted: one leaving clears the flag, and the stay callback of another sets it again.
 */
#include "parkingjam/stay_script.hpp"

#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void StayScript::on_trigger_enter(Collider3D& other) {
    if (other.game_object().compare_tag("Draggable")) stayFlag = true;
}
void StayScript::on_trigger_stay(Collider3D& other) {
    if (other.game_object().compare_tag("Draggable")) stayFlag = true;
}
void StayScript::on_trigger_exit(Collider3D& other) {
    if (other.game_object().compare_tag("Draggable")) stayFlag = false;
}

}  // namespace sy
