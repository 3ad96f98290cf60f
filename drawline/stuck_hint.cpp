/*
 * Follows the car's x position while it drives under forced input, keeping the last x that counted
 * as progress and the game time since then. Reaching the time limit turns the hint on through
 * show(); fresh progress or the end of driving turns it off.
 */
#include "drawline/stuck_hint.hpp"

#include <cmath>

#include "drawline/car_controller.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void StuckHint::describe(Describe<StuckHint>& d) {
    d.field("car", &StuckHint::car)
        .field("restartButton", &StuckHint::restartButton)
        .field("hint", &StuckHint::hint)
        .field("stuckSeconds", &StuckHint::stuckSeconds)
        .field("minAdvance", &StuckHint::minAdvance);
}

void StuckHint::start() { show(false); }

void StuckHint::update() {
    CarController* cc = car.get();
    const bool driving = cc && cc->is_active_and_enabled() && cc->forceInput;
    if (!driving) {
        // Before the line is released, and once the car is gone (level complete or failed).
        tracking_ = false;
        if (stuck_) show(false);
        return;
    }
    const float x = cc->game_object().position().x;
    // With minAdvance 0.3 and a mark at 10.0, creeping to 10.2 moves neither mark nor timer, while
    // 10.4 resets both. The first driving frame always sets the mark.
    if (!tracking_ || x > best_x_ + minAdvance) {
        tracking_ = true;
        best_x_ = x;
        still_ = 0.0f;
        if (stuck_) show(false);
        return;
    }
    still_ += app().time().delta_time;  // stands still while paused
    if (!stuck_ && still_ >= stuckSeconds) show(true);
    if (stuck_)
        if (GameObject* b = restartButton.get()) {
            // Unscaled time keeps the button pulsing while game time stands still; its scale
            // swings between 1 and 1.12.
            pulse_ += app().time().unscaled_delta_time;
            const float s = 1.0f + 0.12f * std::abs(std::sin(pulse_ * 4.0f));
            b->local_scale = glm::vec3(s, s, 1.0f);
        }
}

void StuckHint::show(bool on) {
    stuck_ = on;
    pulse_ = 0.0f;
    if (GameObject* h = hint.get()) h->set_active(on);
    if (GameObject* b = restartButton.get()) b->local_scale = glm::vec3(1.0f);
    if (on) app().log().log("Car stuck: restart offered");
}

}  // namespace sy
