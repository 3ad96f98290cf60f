/*
 * Turns a hit by an object whose root is tagged "Player" into a lost life. The count and the touch
 * gate live in the shared GameManager, so all obstacles add to one tally. A counted hit closes the
 * gate, and a delayed AllowTouch opens it again; the last life stops the car before the loss is
 * reported.
 */
#include "driving/parking/parking_fail.hpp"

#include "core/game_manager.hpp"
#include "driving/parking/parking_hud.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void ParkingFail::start() { source = game_object().get_component<AudioSource>(); }

void ParkingFail::AllowTouch() { GameManager::Instance().oneTimeTrigger = true; }

void ParkingFail::on_collision_enter(const Collision3D& collision) {
    if (!collision.game_object) return;
    GameObject& root = *collision.game_object->root();
    if (!root.compare_tag("Player")) return;
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus) return;
    if (gm.playerLifeParkingMode < kLives && gm.oneTimeTrigger) {
        if (source) source->play();
        ++gm.playerLifeParkingMode;
        gm.oneTimeTrigger = false;
        invoke("AllowTouch", 0.2f);
    }
    const ParkingHud hud = parking_hud(app());
    if (hud.found && gm.playerLifeParkingMode > 0) {
        app().log().log("............Player Life ............." + std::to_string(gm.playerLifeParkingMode));
        // The count has already gone up, so the first lost life (1) hides icon 0 and the third
        // hides icon 2.
        const size_t i = static_cast<size_t>(gm.playerLifeParkingMode - 1);
        if (i < hud.lifeSprites.size() && hud.lifeSprites[i]) hud.lifeSprites[i]->set_active(false);
    }
    // The hearts and the outcome agree: no heart left, the level is lost.
    if (gm.playerLifeParkingMode >= kLives) {
        if (auto* body = root.get_component<Rigidbody>()) body->set_kinematic(true);
        if (auto* car = root.get_component<VehicleController>()) car->SetCanControl(false);
        gm.GameLoose(2);
        // The tally is shared between obstacles, so it must not stay at kLives for the next
        // attempt.
        gm.playerLifeParkingMode = 0;
    }
}

}  // namespace sy
