/*
 * Each update centres both axles between their joints and turns them along the joint line, using
 * the car's up direction.
 */
#include "driving/car/axcel_adjuster.hpp"

#include <glm/geometric.hpp>

namespace sy {

namespace {
void place(GameObject* axle, GameObject* left, GameObject* right, const glm::vec3& up) {
    if (!axle || !left || !right) return;
    const glm::vec3 a = left->position(), b = right->position();
    axle->set_position((a + b) * 0.5f);
    // Joints this close together give no usable direction, so only the position is updated.
    if (glm::length(a - b) < 1e-5f) return;
    axle->look_at(axle->position() + (a - b), up);
    // Must follow look_at, which sets the rotation afresh.
    axle->rotate({0.0f, 90.0f, 0.0f});
}
}  // namespace

void AxcelAdjuster::update() {
    const glm::vec3 up = game_object().up();
    place(frontAxcel.get(), frontLeftAxcelJoint.get(), frontRightAxcelJoint.get(), up);
    place(rearAxcel.get(), rearLeftAxcelJoint.get(), rearRightAxcelJoint.get(), up);
}

}  // namespace sy
