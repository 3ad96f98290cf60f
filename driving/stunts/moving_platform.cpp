/*
 * Stops the first object of the car layer that enters, parents its root to the platform and
 * switches on the animator found above the platform at start. Exit undoes the parenting but leaves
 * objectCatched set, and that set handle is what refuses a second catch. The animator is not
 * switched off here, so the platform moves on after the car has left.
 */
#include "driving/stunts/moving_platform.hpp"

#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

void MovingPlatform::describe(Describe<MovingPlatform>& d) { d.field("objectCatched", &MovingPlatform::objectCatched); }

void MovingPlatform::start() { _animator = Handle<Animator>(game_object().get_component_in_parent<Animator>()); }

void MovingPlatform::on_trigger_enter(Collider3D& other) {
    if (other.game_object().layer != kCarLayer || objectCatched) return;
    GameObject* caught = other.game_object().root();
    objectCatched = Handle<GameObject>(caught);
    if (auto* body = caught->get_component<Rigidbody>()) body->set_velocity(glm::vec3(0.0f));
    caught->set_parent(&game_object(), true);
    if (Animator* a = _animator.get()) a->set_enabled(true);
}

void MovingPlatform::on_trigger_exit(Collider3D& other) {
    if (other.game_object().layer != kCarLayer) return;
    app().log().log("Trigger Exit with " + other.game_object().name + " " + std::to_string(other.game_object().layer));
    // The parent test leaves a car alone that has since been moved under another object.
    if (GameObject* caught = objectCatched.get(); caught && caught->parent() == &game_object()) caught->set_parent(nullptr, true);
}

}  // namespace sy
