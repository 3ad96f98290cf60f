#include "platform/vehicle/steering_filter.hpp"

#include <algorithm>
#include <cmath>

namespace sy {

namespace {
constexpr float kDegree = 3.14159265f / 180.0f;
}

float SteeringFilter::step(float input, float dt, const SteeringTuning& tuning) {
    const float target = std::clamp(input, -1.0f, 1.0f);
    const float up = 1.0f / std::max(1e-3f, tuning.rampUp), down = 1.0f / std::max(1e-3f, tuning.rampDown);
    float left = std::max(0.0f, dt);  // seconds of this step still to spend
    // Towards the centre first, at the faster rate: all the way when the other side is pressed.
    const bool other_side = (target > 0.0f && value_ < 0.0f) || (target < 0.0f && value_ > 0.0f);
    if (other_side || std::abs(target) < std::abs(value_)) {
        const float stop = other_side ? 0.0f : target;
        const float need = std::abs(value_ - stop) / down;
        if (need > left) {
            value_ += (stop > value_ ? 1.0f : -1.0f) * down * left;
            return value_;
        }
        value_ = stop;
        left -= need;
    }
    // Then outwards to the input at the slower rate.
    if (value_ != target) {
        const float d = std::min(std::abs(target - value_), up * left);
        value_ += (target > value_ ? 1.0f : -1.0f) * d;
    }
    return value_;
}

float key_grip(const std::vector<glm::vec2>& c, float fallback, float speed) {
    if (c.empty()) return fallback;
    if (speed <= c.front().x) return c.front().y;
    for (size_t i = 1; i < c.size(); ++i)
        if (speed <= c[i].x) {
            const float span = c[i].x - c[i - 1].x;
            const float k = span > 1e-6f ? (speed - c[i - 1].x) / span : 1.0f;
            return c[i - 1].y + (c[i].y - c[i - 1].y) * k;
        }
    return c.back().y;
}

float grip_lock(float pull, float lock_degrees, float wheelbase, float speed) {
    const float low = lock_degrees * kDegree;
    const float v2 = speed * speed;
    if (v2 < 1e-3f) return low;
    // A wheel angle a turns a car of wheelbase L on a circle of radius L / tan(a): v² tan(a) / L of pull.
    return std::min(low, std::atan(std::max(0.0f, pull) * std::max(0.5f, wheelbase) / v2));
}

float steering_lock(const SteeringTuning& tuning, float lock_degrees, float wheelbase, float speed, bool digital) {
    // A held key follows its own curve all the way: minLock keeps an analogue driver's small corrections at
    // top speed, but a held key's floor would be far more than any bend needs there.
    if (digital && !tuning.keyGrip.empty()) return grip_lock(key_grip(tuning.keyGrip, tuning.lockGrip, speed), lock_degrees, wheelbase, speed);
    const float low = lock_degrees * kDegree;
    return std::clamp(grip_lock(tuning.lockGrip, lock_degrees, wheelbase, speed), std::min(low, tuning.minLock * kDegree), low);
}

}  // namespace sy
