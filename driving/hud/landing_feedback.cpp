/*
 * Times the car's jumps and answers a long one with dust, a camera shake, a HUD line and, for a
 * square landing, a bonus. update() has two states held in touchdown_: below zero it counts air
 * time, from zero up it waits for the last wheel. land() closes the judgement and returns to the
 * first state. The shake runs on its own in late_update(), driven by the shakeLeft_ that land()
 * sets.
 */
#include "driving/hud/landing_feedback.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>


#include "core/game_manager.hpp"
#include "core/royal_collecting_controller.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void LandingFeedback::describe(Describe<LandingFeedback>& d) {
    d.field("minAirTime", &LandingFeedback::minAirTime)
        .field("perfectWindow", &LandingFeedback::perfectWindow)
        .field("perfectBonus", &LandingFeedback::perfectBonus)
        .field("textSeconds", &LandingFeedback::textSeconds)
        .field("shakeStrength", &LandingFeedback::shakeStrength)
        .field("shakeSeconds", &LandingFeedback::shakeSeconds)
        .field("dustCount", &LandingFeedback::dustCount)
        .field("text", &LandingFeedback::text)
        .field("dust", &LandingFeedback::dust)
        .field("shakeTarget", &LandingFeedback::shakeTarget)
        .op("HideText", &LandingFeedback::HideText);
}

void LandingFeedback::update() {
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    // Only while the player drives and the level is still on.
    if (!car || !car->can_control || GameManager::Instance().GameStatus) {
        // A jump cut short is forgotten, so its air time cannot count towards a later landing.
        air_ = 0.0f;
        touchdown_ = -1.0f;
        return;
    }
    const int down = car->wheels_on_ground();
    if (touchdown_ < 0.0f) {
        if (down == 0) {
            air_ += app().time().delta_time;
            return;
        }
        const bool long_jump = air_ >= minAirTime;
        // Judging can take several frames and air_ is cleared at once, so the jump's length is
        // kept here for land().
        judgedAir_ = air_;
        air_ = 0.0f;
        if (!long_jump) return;
        // Goes on to the check below in the same frame: a car already on all four wheels is judged
        // with a spread of 0 and counts as perfect.
        touchdown_ = 0.0f;
    } else {
        touchdown_ += app().time().delta_time;
    }
    // Judging the landing from the first wheel down: all four down within the window is a car that met the
    // road square (nose, tail or side first leaves the last wheel later).
    // The word waits until the last wheel is down (half a second at most).
    if (down == 4) land(touchdown_ <= perfectWindow);
    else if (touchdown_ > std::max(0.5f, perfectWindow)) land(false);
}

void LandingFeedback::land(bool perfect) {
    // Saved before the reset to -1, because the log line below still needs it.
    const float spread = touchdown_;
    touchdown_ = -1.0f;
    air_ = 0.0f;
    ++landings_;
    lastAirTime_ = judgedAir_;
    lastPerfect_ = perfect;
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    if (ParticleSystem* p = dust.get(); p && car) {
        p->game_object().set_position(car->game_object().position());
        p->Emit(dustCount);
    }
    if (GameObject* cam = shakeTarget.get()) {
        // The rest position is taken only when no shake is running. Taken in mid-shake it would be
        // an already displaced position, and the camera would end up off its place.
        if (shakeLeft_ <= 0.0f) shakeRest_ = cam->local_position;
        shakeLeft_ = shakeSeconds;
    }
    char air[32];
    std::snprintf(air, sizeof air, "%.1f", lastAirTime_);
    std::string line = std::string("Air time ") + air + " s";
    if (perfect) {
        if (RoyalCollectingController* coins = RoyalCollectingController::_instance(); coins && perfectBonus > 0) {
            coins->CollectItem(perfectBonus);
            line += "  +" + std::to_string(perfectBonus * 10) + " coins";
        }
        line = "Perfect landing!\n" + line;
    }
    char wheels[64];
    std::snprintf(wheels, sizeof wheels, " (all wheels down %.2f s after the first)", spread);
    app().log().log("LandingFeedback: " + line + (car && car->wheels_on_ground() == 4 ? wheels : " (not on all wheels)"));
    if (Text* t = text.get()) {
        t->set_text(line);
        t->game_object().set_active(true);
        // Drops the hide still pending from the previous landing, which would otherwise cut this
        // text short.
        cancel_invoke("HideText");
        invoke("HideText", textSeconds);
    }
}

void LandingFeedback::late_update() {
    if (shakeLeft_ <= 0.0f) return;
    GameObject* cam = shakeTarget.get();
    if (!cam) {
        shakeLeft_ = 0.0f;
        return;
    }
    shakeLeft_ -= app().time().delta_time;
    if (shakeLeft_ <= 0.0f) {
        cam->local_position = shakeRest_;
        return;
    }
    // Shrinks to nothing over the shake.
    const float k = shakeStrength * shakeLeft_ / std::max(1e-3f, shakeSeconds);
    std::uniform_real_distribution<float> r(-1.0f, 1.0f);
    auto& rng = app().state<std::mt19937>();
    // Offsets start from the rest position, so they do not add up over frames. At the defaults,
    // with 0.15 s of 0.3 left, k is 0.09: up to 9 cm sideways and 5.4 cm vertically.
    cam->local_position = shakeRest_ + k * glm::vec3(r(rng), r(rng) * 0.6f, 0.0f);
}

void LandingFeedback::HideText() {
    if (Text* t = text.get()) t->game_object().set_active(false);
}

}  // namespace sy
