/*
 * Toggles pause on Escape, taking the pause menu's own active flag as the record of whether the
 * game is paused. Once GameStatus holds a value the key does nothing, so no pause menu opens over
 * a finished level.
 */
#include "driving/pause_key.hpp"

#include "core/game_manager.hpp"
#include "driving/vela_game_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void PauseKey::update() {
    if (!app().input().get_key_down("Escape")) return;
    GameObject* owner = controller.get();
    auto* gc = owner ? owner->get_component<Vela_GameController>() : nullptr;
    GameObject* menu = pauseMenu.get();
    if (!gc || !menu || GameManager::Instance().GameStatus.has_value()) return;
    if (menu->active_self()) {
        gc->ResumeGame();
        menu->set_active(false);
    } else if (gc->player) {  // only once the level is under way
        gc->PauseGame();
        menu->set_active(true);
    }
}

}  // namespace sy
