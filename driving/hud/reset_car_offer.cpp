#include "driving/hud/reset_car_offer.hpp"

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/run_recorder.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void ResetCarOffer::offer(bool on) {
    offered_ = on;
    if (GameObject* b = button.get(); b && b->active_self() != on) b->set_active(on);
}

void ResetCarOffer::update() {
    GameManager& gm = GameManager::Instance();
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    if (gm.GameStatus || !car || !car->can_control) {
        has_anchor_ = false;
        offer(false);
        return;
    }
    // Progress is distance from where the car last was a few metres ago, in game time (a pause stops it).
    const glm::vec3 at = car->game_object().root()->position();
    const double now = app().time().time;
    if (!has_anchor_ || glm::length(at - anchor_) > stuckDistance) {
        anchor_ = at;
        anchor_time_ = now;
        has_anchor_ = true;
    }
    const bool stuck = now - anchor_time_ >= stuckSeconds;
    offer(gm.currentGameMode == GameMode::FREE || stuck);
    if (offered_ && !key.empty() && app().input().get_key_down(key)) ResetCar();
}

void ResetCarOffer::ResetCar() {
    if (GameManager::Instance().GameStatus) return;
    auto* c = app().find_object_of_type<Vela_GameController>();
    if (!c) return;
    // A replay puts the car back where the recorded run did, not where the viewer asks.
    RunRecorder* recorder = c->game_object().get_component<RunRecorder>();
    if (recorder && recorder->playing()) return;
    if (recorder) recorder->on_reset();
    app().log().log("Resetting player car...");
    c->ResetPlayerCar();
    has_anchor_ = false;
}

}  // namespace sy
