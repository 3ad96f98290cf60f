#include "driving/level/level_fail_trigger.hpp"

#include "core/game_manager.hpp"
#include "driving/car/player_body.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/chase_camera.hpp"

namespace sy {

void LevelFailTrigger::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, "Player") || playerTriggered) return;
    GameManager& gm = GameManager::Instance();
    if (gm.currentGameMode == GameMode::FREE) {
        app().log().log("Resetting player car...");
        if (auto* c = app().find_object_of_type<Vela_GameController>()) c->ResetPlayerCar();
    } else if (!gm.GameStatus) {  // after the finish a fall changes nothing
        gm.GameLoose(1);
        // The chase camera stays where it is and watches the car fall.
        if (auto* cam = app().find_object_of_type<ChaseCamera>()) cam->RemoveTarget();
    }
    playerTriggered = true;
    invoke("ClearTriggered", 0.5f);
}

}  // namespace sy
