/*
 * Compares the active car's velocity and position with those of the previous physics step and
 * turns a sudden change into a gamepad rumble. The setting, a connected pad and the cooldown can
 * each hold the rumble back, but the history is updated first either way.
 */
#include "driving/car/car_rumble.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/save_data.hpp"
#include "platform/input/gamepads.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void CarRumble::describe(Describe<CarRumble>& d) {
    d.field("joltSpeed", &CarRumble::joltSpeed)
        .field("fullJolt", &CarRumble::fullJolt)
        .field("seconds", &CarRumble::seconds)
        .field("cooldown", &CarRumble::cooldown);
}

void CarRumble::fixed_update() {
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    const Rigidbody* body = car ? car->game_object().get_component<Rigidbody>() : nullptr;
    if (!body) {
        // Forgetting the history keeps the next car's first step from being compared with the old
        // one.
        has_last_ = false;
        return;
    }
    const glm::vec3 v = body->velocity(), p = car->game_object().position();
    const float dt = app().time().fixed_delta_time;
    // Put somewhere else (a respawn, a checkpoint): further than the car could have gone.
    const bool moved_away = glm::length(p - last_position_) > glm::length(last_velocity_) * dt * 2.0f + 2.0f;
    // The limit above is 3.6 m for a car at 40 m/s with a 0.02 s step; beyond it the velocity
    // change is ignored.
    const float jolt = has_last_ && !moved_away ? glm::length(v - last_velocity_) : 0.0f;
    last_velocity_ = v;
    last_position_ = p;
    has_last_ = true;
    if (jolt < joltSpeed || app().time().fixed_time < quiet_until_) return;
    if (!SaveData::Instance().usevibration) return;
    Gamepads* pads = app().find_system<Gamepads>();
    if (!pads || pads->connected_count() == 0) return;
    // With the defaults a jolt of 7.75 gives k = 0.5, so strengths of 0.675 and 0.6.
    const float k = std::clamp((jolt - joltSpeed) / std::max(0.01f, fullJolt - joltSpeed), 0.0f, 1.0f);
    pads->rumble(0.35f + 0.65f * k, 0.2f + 0.8f * k, seconds);
    // The cooldown starts only when a rumble is sent.
    quiet_until_ = app().time().fixed_time + cooldown;
    ++rumbles_;
}

}  // namespace sy
