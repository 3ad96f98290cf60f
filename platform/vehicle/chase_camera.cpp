/*
 * Keeps a camera rig behind and above a target, easing after it so jolts in the car's motion are
 * softened. start() stores the pivot's home placement, then snap() puts the rig in place at once.
 * After that late_update() first eases the pivot inside the rig, then turns heading_ towards the
 * car and derives both the rig's position and its look point from it. snap() sets heading_
 * outright, so no old swing carries over to a new target.
 */
#include "platform/vehicle/chase_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/math.hpp"

namespace sy {

void ChaseCamera::start() {
    if (!pivot && game_object().child_count() > 0) pivot = Handle<GameObject>(game_object().child(0));
    if (GameObject* p = pivot.get()) {
        pivot_home_pos_ = p->local_position;
        pivot_home_rot_ = p->local_rotation;
    }
    snap();
}

void ChaseCamera::set_target(GameObject* car) {
    target = Handle<GameObject>(car);
    snap();
}

void ChaseCamera::move_pivot(const glm::vec3& local_position, const glm::quat& local_rotation, float speed, bool unscaled) {
    has_pivot_goal_ = true;
    pivot_goal_pos_ = local_position;
    pivot_goal_rot_ = local_rotation;
    // The floor keeps a zero or negative speed from leaving the move stuck short of its goal.
    pivot_speed_ = std::max(0.01f, speed);
    pivot_unscaled_ = unscaled;
}

void ChaseCamera::reset_pivot() { move_pivot(pivot_home_pos_, pivot_home_rot_, 4.0f, true); }

namespace {
// Roll is always dropped, so a car leaning over does not tilt the view.
glm::quat follow_heading(const GameObject& car, bool follow_x, bool follow_y) {
    const glm::vec3 e = quat_to_euler(car.rotation());
    return euler_to_quat({follow_x ? e.x : 0.0f, follow_y ? e.y : 0.0f, 0.0f});
}
}  // namespace

namespace {
// The player's camera button steps through these: the rig's own view, a wide one, a close one.
struct ChaseView {
    float distance, height;
};
// Factors on the rig's own distance and height: 6.5 and 2.2 become 10.4 and 3.3 in the second
// view.
constexpr ChaseView kChaseViews[] = {{1.0f, 1.0f}, {1.6f, 1.5f}, {0.6f, 0.55f}};
constexpr int kChaseViewCount = static_cast<int>(sizeof(kChaseViews) / sizeof(kChaseViews[0]));
}  // namespace

float ChaseCamera::view_distance() const { return distance * kChaseViews[view_ % kChaseViewCount].distance; }
float ChaseCamera::view_height() const { return height * kChaseViews[view_ % kChaseViewCount].height; }
void ChaseCamera::NextView() { view_ = (view_ + 1) % kChaseViewCount; }

glm::vec3 ChaseCamera::look_point(const GameObject& car) const {
    // Taken from the current view's height, so the aim rises with the camera: 0.77 at height 2.2,
    // 1.155 at 3.3.
    const float up = look_height < 0.0f ? view_height() * 0.35f : look_height;
    return car.position() + heading_ * glm::vec3(0.0f, 0.0f, look_ahead) + glm::vec3(0.0f, up, 0.0f);
}

void ChaseCamera::snap() {
    GameObject* car = target.get();
    if (!car) return;
    heading_ = follow_heading(*car, follow_rotation_x, follow_rotation_y);
    GameObject& rig = game_object();
    rig.set_position(car->position() + heading_ * glm::vec3(0.0f, view_height(), -view_distance()));
    rig.look_at(look_point(*car));
}

void ChaseCamera::late_update() {
    const Clock& c = app().time();
    if (const Input& in = app().input(); in.driving() && InputBindings::of(app()).pressed(Action::Camera, in)) NextView();
    // Runs before the target and zero-time checks below, so the pivot can move without a car, and
    // during a pause when unscaled.
    if (GameObject* p = pivot.get(); p && has_pivot_goal_) {
        const float dt = pivot_unscaled_ ? c.unscaled_delta_time : c.delta_time;
        const float t = std::clamp(pivot_speed_ * dt * 4.0f, 0.0f, 1.0f);
        p->local_position = glm::mix(p->local_position, pivot_goal_pos_, t);
        p->local_rotation = glm::slerp(p->local_rotation, pivot_goal_rot_, t);
        if (glm::length(p->local_position - pivot_goal_pos_) < 1e-3f) has_pivot_goal_ = false;
    }
    GameObject* car = target.get();
    if (!car) return;  // without a target it stays where it is and watches nothing new
    const float dt = c.delta_time;
    if (dt <= 0.0f) return;
    const glm::quat want = follow_heading(*car, follow_rotation_x, follow_rotation_y);
    heading_ = glm::slerp(heading_, want, std::clamp(rotation_damping * dt, 0.0f, 1.0f));
    GameObject& rig = game_object();
    const glm::vec3 goal = car->position() + heading_ * glm::vec3(0.0f, view_height(), -view_distance());
    // The share is capped at 1 so a long frame cannot overshoot: damping 6 covers 0.1 of the gap
    // in 1/60 s, and all of it from 1/6 s up.
    rig.set_position(glm::mix(rig.position(), goal, std::clamp(position_damping * dt, 0.0f, 1.0f)));
    rig.look_at(look_point(*car));
}

}  // namespace sy
