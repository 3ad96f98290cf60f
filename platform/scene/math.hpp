#pragma once
// Rotation helpers. Euler angles are in degrees and applied z, then x, then y (the convention of the
// game's scene data); read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sy {

glm::quat euler_to_quat(const glm::vec3& degrees);
glm::vec3 quat_to_euler(const glm::quat& q);
float move_towards(float current, float target, float max_delta);
float lerp_angle(float a, float b, float t);
float delta_angle(float current, float target);
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt);

}  // namespace sy
