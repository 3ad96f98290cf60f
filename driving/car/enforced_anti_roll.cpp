/*
 * Turns an airborne car towards the slope below it. update() measures air time, starts the
 * Correct() routine when the automatic mode's conditions hold, and stops it on touchdown;
 * FixRotation() starts the same routine on request when the automatic mode is off. fixingRot is
 * shared by all three, so only one correction runs at a time.
 */
#include "driving/car/enforced_anti_roll.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/math.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void EnforcedAntiRoll::describe(Describe<EnforcedAntiRoll>& d) {
    d.field("playerCar", &EnforcedAntiRoll::playerCar)
        .field("groundLayer", &EnforcedAntiRoll::groundLayer)
        .field("fixAutomatically", &EnforcedAntiRoll::fixAutomatically)
        .field("airTimeRequiredForActivation", &EnforcedAntiRoll::airTimeRequiredForActivation)
        .field("isDebug", &EnforcedAntiRoll::isDebug)
        .op("FixRotation", &EnforcedAntiRoll::FixRotation);
}

namespace {

constexpr float kGravity = 9.81f;

// Returns degrees, or 0 when either vector has almost no length. The clamp keeps rounding from
// pushing the cosine outside the range acos accepts.
float angle_between(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

// Turns `from` towards `to` by at most `max_degrees`.
glm::quat rotate_towards(const glm::quat& from, const glm::quat& to, float max_degrees) {
    // A quaternion and its negative are the same rotation, so the absolute dot product gives the
    // shorter angle.
    const float angle = glm::degrees(2.0f * std::acos(std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f)));
    // Also avoids dividing by an angle of nearly zero below.
    if (angle <= 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, std::max(0.0f, max_degrees) / angle));
}

}  // namespace

void EnforcedAntiRoll::start() {
    if (!playerCar) playerCar = Handle<VehicleController>(game_object().get_component<VehicleController>());
}

void EnforcedAntiRoll::update() {
    VehicleController* car = playerCar.get();
    if (!car) return;
    const bool in_air = car->wheels_on_ground() == 0;
    if (in_air) {
        airTime += app().time().delta_time;
        lastAirTime = airTime;
    } else {
        airTime = 0.0f;
        if (fixingRot) {
            // Stopping the routine midway skips its closing lines, so the flag has to be cleared
            // here or no later correction could start.
            stop_routine(correction_);
            fixingRot = false;
        }
    }
    // Measured from 0 to 360, so the test below means more than 10 degrees from level either way:
    // 5 and 355 pass as level.
    const float pitch = game_object().euler_angles().x;
    if (fixAutomatically && airTime > airTimeRequiredForActivation && pitch > 10.0f && pitch < 350.0f && !fixingRot)
        correction_ = start_routine(Correct());
}

void EnforcedAntiRoll::FixRotation() {
    if (fixAutomatically) {
        app().log().log("Fixing automatically");
        return;
    }
    if (!fixingRot) correction_ = start_routine(Correct());
}

Routine EnforcedAntiRoll::Correct() {
    fixingRot = true;
    VehicleController* car = playerCar.get();
    auto* body = game_object().get_component<Rigidbody>();
    float elapsed = 0.0f;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    // A first guess, the time a body thrown straight up at this speed takes to come back: 20 m/s
    // gives about 4.1 s. With no speed the loop never runs.
    float time_to_land = 2.0f * speed / kGravity;
    while (elapsed < time_to_land) {
        // Cleared every frame so physics doesn't turn the car against the correction.
        if (body) body->set_angular_velocity(glm::vec3(0.0f));
        GameObject& me = game_object();
        const glm::vec3 now = me.euler_angles();
        float target_pitch = now.x, target_roll = now.z;
        // Wheels 0 and 2 are read below, hence at least three entries.
        if (car && car->wheel_positions.size() >= 3) {
            // From just below the wheels, so the car's own body is not what the ray finds.
            const float below = (std::abs(car->wheel_positions[0].y) + std::abs(car->wheel_positions[2].y)) / 2.0f + car->wheel_radius +
                                car->suspension_travel();
            RaycastHit hit;
            if (app().system<Physics3D>().raycast(me.position() - glm::vec3(0.0f, below, 0.0f), {0.0f, -1.0f, 0.0f}, 100.0f, hit, groundLayer)) {
                // Time to fall the measured distance from rest, so 20 m gives about 2 s. It
                // replaces the guess on each hit, which moves the loop's end as the ground gets
                // nearer.
                time_to_land = std::sqrt(2.0f * hit.distance / kGravity);
                glm::vec3 flat_forward = me.forward();
                flat_forward.y = 0.0f;
                // Level ground has its normal at 90 degrees to the flat heading, giving pitch 0;
                // ground rising 20 degrees ahead makes it 110, giving -20.
                target_pitch = 90.0f - angle_between(hit.normal, flat_forward);
                target_roll = angle_between(hit.normal, me.right()) - 90.0f;
            }
        }
        // The guard covers a ray that hits at distance 0.
        const float f = time_to_land > 0.0f ? elapsed / time_to_land : 1.0f;
        const glm::quat want = euler_to_quat({lerp_angle(now.x, target_pitch, f), now.y, lerp_angle(now.z, target_roll, f)});
        // f serves twice: as the blend towards the target angles and as this frame's turning limit
        // in degrees. At f = 0.5 the car turns by at most half a degree, so the correction starts
        // gently.
        me.set_rotation(rotate_towards(me.rotation(), want, f));
        elapsed += app().time().delta_time;
        co_await end_of_frame();
    }
    // From here update() may start another correction if the car is still airborne and tilted.
    fixingRot = false;
    if (body) body->set_angular_velocity(glm::vec3(0.0f));
}

}  // namespace sy
