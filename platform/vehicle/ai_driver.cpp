#include "platform/vehicle/ai_driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

void AIDriver::start() {
    car_ = game_object().get_component<VehicleController>();
    if (car_) car_->is_player = false;
    if (!path) path = Handle<WaypointPath>(app().find_object_of_type<WaypointPath>());
}

void AIDriver::fixed_update() {
    if (!car_) return;
    WaypointPath* p = path.get();
    if (!p || !drive || !car_->can_control) {
        car_->set_inputs(0.0f, 0.0f, 0.0f, true);
        return;
    }
    const auto points = p->waypoints();
    if (points.empty()) return;
    if (current_ >= static_cast<int>(points.size())) {
        if (p->loop) current_ = 0;
        else {
            finished_ = true;
            car_->set_inputs(0.0f, 0.0f, 0.0f, true);
            return;
        }
    }
    GameObject& me = game_object();
    glm::vec3 target = points[static_cast<size_t>(current_)];
    glm::vec3 to = target - me.position();
    to.y = 0.0f;
    if (glm::length(to) < reach_radius) {
        ++current_;
        return;
    }
    const glm::vec3 local = me.inverse_transform_direction(glm::normalize(to));
    // Angle to the target, positive to the right.
    const float angle = std::atan2(local.x, local.z);
    const float steer = std::clamp(angle * look_ahead * 2.0f, -1.0f, 1.0f);
    const float speed = car_->speed_kmh();
    const float wanted = target_speed * (1.0f - 0.5f * std::min(1.0f, std::abs(angle)));
    const float throttle = speed < wanted ? 1.0f : 0.0f;
    const float brake = speed > wanted * 1.15f ? 0.5f : 0.0f;
    car_->set_inputs(throttle, brake, steer, false);
}

}  // namespace sy
