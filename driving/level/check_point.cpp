/*
 * Tells the game controller where to put the player's car back: entering the trigger overwrites
 * the one static spawn point, so the latest checkpoint wins. It also shows an indicator for 1.5
 * seconds.
 */
#include "driving/level/check_point.hpp"

#include "driving/car/player_body.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/audio/audio_source.hpp"

namespace sy {

void CheckPoint::start() {
    catchSoundFx = game_object().get_component<AudioSource>();
    if (GameObject* i = checkpointIndicator.get()) i->set_active(false);
}

void CheckPoint::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, playerTag)) return;
    if (GameObject* i = checkpointIndicator.get()) {
        i->set_active(true);
        // Without this, entering again after 1 second would let the earlier timer hide the
        // indicator 0.5 seconds later.
        cancel_invoke("HideIndicator");
        invoke("HideIndicator", 1.5f);
    }
    if (catchSoundFx) catchSoundFx->play();
    Vela_GameController::lastSpawnPoint() = playerSpawnPosition;
}

void CheckPoint::HideIndicator() {
    if (GameObject* i = checkpointIndicator.get()) i->set_active(false);
}

}  // namespace sy
