/*
 * Sets engine-wide values first, loads the save if needed, then starts a routine that waits
 * WaitTime before requesting the next scene.
 */
#include "core/vela_splash_screen.hpp"

#include "core/game_manager.hpp"
#include "core/vela_save_load.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

void Vela_SplashScreen::start() {
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
    app().device().sleep_timeout = kSleepNever;
    app().time().target_frame_rate = 60;
    // The flag sits on the shared GameManager, so a later splash does not read the file over the
    // record in memory.
    if (!GameManager::Instance().Initialized) InitializeGame();
    start_routine(LoadNext());
}

void Vela_SplashScreen::InitializeGame() {
    Vela_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

Routine Vela_SplashScreen::LoadNext() {
    co_await wait_seconds(WaitTime);
    app().scenes().load_async(scene_name(NextScene));
}

}  // namespace sy
