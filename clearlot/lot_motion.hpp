#pragma once
// Small steps of kinematic movement shared by the queue cars and the traffic: move a point towards
// another at a bounded speed, and turn smoothly towards a direction on the ground.
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sy::lot {

inline glm::vec3 move_towards(const glm::vec3& from, const glm::vec3& to, float max_step) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= max_step || len < 1e-6f) return to;
    return from + d / len * max_step;
}

// The point `gap` short of `target`, on the side where `from` is (the target itself when they coincide).
inline glm::vec3 short_of(const glm::vec3& from, const glm::vec3& target, float gap) {
    const glm::vec3 d = from - target;
    const float len = glm::length(d);
    if (len < 1e-6f) return target;
    return target + d / len * gap;
}

// The rotation whose forward (+z) points along `dir`; `fallback` when dir is too short.
inline glm::quat look_rotation(const glm::vec3& dir, const glm::quat& fallback) {
    if (glm::length(dir) < 1e-6f) return fallback;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(f, up);
}

// Normalised linear interpolation of rotations, t clamped to 0..1 (the shorter way round).
inline glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

inline float flat_distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z)); }

}  // namespace sy::lot
