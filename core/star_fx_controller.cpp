/*
 * Lights a row of stars one by one from a countdown in update(). Play() resets the row, sets how
 * many to light and starts the countdown; whenever it runs out, the next star is activated and its
 * sound played, until isEnd stops the work. awake() records the newest controller for
 * myStarFxController().
 */
#include "core/star_fx_controller.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
struct StarState {
    Handle<starFxController> last;
};
}  // namespace

starFxController* starFxController::myStarFxController() { return App::current().state<StarState>().last.get(); }

void starFxController::awake() { app().state<StarState>().last = Handle<starFxController>(this); }

void starFxController::Reset() {
    for (auto& s : starFX)
        if (GameObject* star = s.get()) star->set_active(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::Play(int starsCount) {
    Reset();
    // More stars than the row holds would light stars that are not there.
    ea = std::clamp(starsCount, 0, static_cast<int>(starFX.size()));
    startPlaying = true;
    app().log().log("Playing Stars " + std::to_string(starsCount));
}

void starFxController::update() {
    if (!startPlaying || isEnd) return;
    currentDelay -= app().time().unscaled_delta_time;
    if (currentDelay > 0.0f) return;
    // The end is noticed one delay after the last star: three stars at 0.3 s light at about 0.3,
    // 0.6 and 0.9 s, and isEnd follows at 1.2 s.
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        return;
    }
    currentDelay = delay;
    if (GameObject* star = starFX[static_cast<size_t>(currentEa)].get()) {
        star->set_active(true);
        if (auto* sound = star->get_component<AudioSource>()) sound->play();
    }
    ++currentEa;
}

}  // namespace sy
