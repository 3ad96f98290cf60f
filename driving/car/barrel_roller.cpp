/*
 * Spins the car by writing its Euler angles frame by frame from a routine, leaving the rigidbody's
 * velocity alone. DoBarrelRoll works out the duration, saves the camera's follow flags, turns off
 * the one for the rolled axis and starts Roll. Roll plays the loops, then stops any leftover spin
 * and restores the flags. isDoingBarrelRoll covers that whole span, so a second call can't save
 * the already changed flags.
 */
#include "driving/car/barrel_roller.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/math.hpp"
#include "platform/vehicle/chase_camera.hpp"

namespace sy {

void BarrelRoller::describe(Describe<BarrelRoller>& d) {
    d.field("thisRigidbody", &BarrelRoller::thisRigidbody)
        .field("initialRotation", &BarrelRoller::initialRotation)
        .field("playerCam", &BarrelRoller::playerCam);
}

namespace {

// fmod keeps the sign of its input, so negative results need a full turn added: -30 becomes 330,
// and 750 becomes 30.
float wrap360(float a) {
    float v = std::fmod(a, 360.0f);
    return v < 0.0f ? v + 360.0f : v;
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void BarrelRoller::start() {
    if (!thisRigidbody) thisRigidbody = Handle<Rigidbody>(game_object().get_component<Rigidbody>());
    if (!playerCam) playerCam = Handle<ChaseCamera>(app().find_object_of_type<ChaseCamera>());
}

void BarrelRoller::DoBarrelRoll(RollAxies axies, RollDirection direction, int rollCount) {
    if (isDoingBarrelRoll) return;
    Rigidbody* body = thisRigidbody.get();
    if (!body) body = game_object().get_component<Rigidbody>();
    // A count of zero or less still gives one loop, which also keeps the division below valid.
    const int loops = std::max(1, rollCount);
    initialRotation = game_object().euler_angles();
    // At 30 m/s two loops take half a second each. With no body or no speed the duration is 0, and
    // Roll ends without writing an angle.
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    // The whole roll takes speed / 30 seconds, shared evenly by the loops.
    const float loop_duration = speed / 30.0f / static_cast<float>(loops);
    isDoingBarrelRoll = true;
    if (ChaseCamera* cam = playerCam.get()) {
        // Both flags are saved whatever the axis, because Roll restores both; a Z roll changes
        // neither.
        saved_follow_x_ = cam->follow_rotation_x;
        saved_follow_y_ = cam->follow_rotation_y;
        if (axies == RollAxies::X) cam->follow_rotation_x = false;
        if (axies == RollAxies::Y) cam->follow_rotation_y = false;
    }
    start_routine(Roll(axies, direction, loops, loop_duration));
}

Routine BarrelRoller::Roll(RollAxies axies, RollDirection direction, int loops, float loop_duration) {
    // The enum values double as signs: Left turns by increasing angles, Right by decreasing ones.
    const float dir = static_cast<float>(static_cast<int>(direction));
    for (int i = 0; i < loops; ++i) {
        const bool last = i == loops - 1;
        const glm::vec3 start_angles = game_object().euler_angles();
        float start = 0.0f, end = 0.0f;
        if (axies == RollAxies::Y) {
            start = start_angles.y;
            app().log().log("startRotationY  " + std::to_string(start));
        } else {
            start = axies == RollAxies::Z ? start_angles.z : start_angles.x;
            // Start from the side the roll turns away from, so the closing turn ends on 0 / 360.
            if (direction == RollDirection::Right && start < 90.0f) start = 359.0f;
            if (direction == RollDirection::Left && start > 90.0f) start = 1.0f;
        }
        // For X and Z this is the angle left to reach 0 or 360. A Right roll from 0 starts at 359
        // with an offset of 359 and ends on 0; a Left roll from 0 has an offset of 360 and ends on
        // 360.
        const float offset = direction == RollDirection::Right ? start : direction == RollDirection::Left ? 360.0f - start : 0.0f;
        if (axies == RollAxies::Y) end = last ? offset + 2.0f * start : start + 360.0f;
        else end = last ? start + dir * offset : start + dir * 360.0f;

        float elapsed = 0.0f;
        while (elapsed < loop_duration) {
            // Advancing time before posing lets the last step reach t >= 1, which lerp clamps, so
            // a loop finishes exactly on its end angle.
            elapsed += app().time().delta_time;
            const float t = elapsed / loop_duration;
            const glm::vec3 now = game_object().euler_angles();
            glm::vec3 angles = now;
            const float spun = wrap360(lerp(start, end, t));
            switch (axies) {
            case RollAxies::Z: {
                // While the car rolls, pitch is drawn to 0 and yaw back to its value from before
                // the roll, starting from the current angles each frame.
                const float settle = elapsed / (loop_duration * static_cast<float>(loops));
                angles = {lerp_angle(now.x, 0.0f, settle), lerp_angle(now.y, initialRotation.y, settle), spun};
                break;
            }
            case RollAxies::X: angles = {spun, initialRotation.y, initialRotation.z}; break;
            case RollAxies::Y: angles = {0.0f, spun, initialRotation.z}; break;
            }
            game_object().set_euler_angles(angles);
            co_await next_frame();
        }
    }
    // Without this, spin picked up during the roll would go on turning the car once the routine
    // stops writing angles.
    if (Rigidbody* body = thisRigidbody.get()) body->set_angular_velocity(glm::vec3(0.0f));
    if (ChaseCamera* cam = playerCam.get()) {
        cam->follow_rotation_x = saved_follow_x_;
        cam->follow_rotation_y = saved_follow_y_;
    }
    isDoingBarrelRoll = false;
}

}  // namespace sy
