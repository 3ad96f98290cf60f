/*
 * Freezes the car tagged "Player" and starts the sound when its object is first enabled, then
 * passes the end of the animation to the level controller as a message. Nothing in this class
 * lifts the constraints it sets.
 */
#include "driving/level/cut_scene_handler.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void CutSceneHandler::on_enable() {
    // Switching the object off and on again neither freezes the car a second time nor restarts the
    // sound.
    if (first_enable_done_) return;
    first_enable_done_ = true;
    if (GameObject* player = app().find_with_tag("Player"))
        if (auto* body = player->get_component<Rigidbody>()) {
            using namespace freeze;
            body->constraints = PositionX | PositionY | PositionZ | RotationX | RotationY | RotationZ;
            // Motion from before the scene is cleared too, so none is left to resume with.
            body->set_velocity(glm::vec3(0.0f));
            body->set_angular_velocity(glm::vec3(0.0f));
            app().system<Physics3D>().mark_dirty(*body);
        }
    if (auto* source = game_object().get_component<AudioSource>()) source->play();
}

void CutSceneHandler::oncompleteAnim() {
    GameObject* controller = gameControllerScript.get();
    if (!controller) controller = app().find_with_tag("GameController");
    if (!controller) {
        app().log().warning(game_object().name + ": no level controller to hand over to at the end of the cut-scene");
        return;
    }
    controller->send_message("onCutScenceComplete");
}

}  // namespace sy
