/*
 * Converts between Euler angles and quaternions, and moves values towards a target by steps. The
 * two conversions must keep one axis order, because quat_to_euler picks its angles from the matrix
 * that order produces.
 */
#include "platform/scene/math.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace sy {

glm::quat euler_to_quat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {
// -30 gives 330. A tiny negative such as -0.00001 rounds to about 360 after the addition, so the
// top end becomes 0.
float wrap360(float d) {
    float v = std::fmod(d, 360.0f);
    if (v < 0) v += 360.0f;
    if (v >= 359.9999f) v = 0.0f;
    return v;
}
}  // namespace

glm::vec3 quat_to_euler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
    // Rounding can push the entry just past 1, where asin would give NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
        // carries the whole turn.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

// The shortest signed turn: from 350 to 10 the difference of -340 becomes 20.
float delta_angle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * std::clamp(t, 0.0f, 1.0f); }

// Eases towards the target; the caller must keep velocity between calls. From 0 to 10 with
// velocity 0, smooth_time 1, dt 0.5 and a large max_speed, e is about 0.368 and the result about
// 2.63.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float max_change = max_speed * smooth_time;
    change = std::clamp(change, -max_change, max_change);
    const float t2 = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = t2 + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace sy
