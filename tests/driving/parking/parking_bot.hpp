#pragma once
// The parking bot: drives the player's car along a level's "BotRoute" through the on-screen controls (the
// "Horizontal" steering axis, the "Gas" and "Brake" buttons) and stops with the car over the bay's centre.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy::test {

class ParkingBot {
public:
    ParkingBot(App& app, GameObject& car, const WaypointPath& route) : app_(app), car_(car), route_(route.waypoints()) {}

    // One frame of driving; call before each step. Returns true once stopped at the end.
    bool drive() {
        Input& in = app_.input();
        auto* vc = car_.get_component<VehicleController>();
        // Steering is aimed from the rear axle, so the car follows the line instead of cutting corners.
        const glm::vec3 pos = car_.position() - car_.forward() * kRearAxle;
        // Progress: the nearest route point ahead of the last one passed.
        while (next_ + 1 < static_cast<int>(route_.size()) && flat_dist(route_[static_cast<size_t>(next_)], pos) < 2.5f) ++next_;
        const float to_end = flat_dist(route_.back(), car_.position());
        // Look ahead along the route.
        const float look = std::clamp(2.5f + std::abs(vc->forward_speed()) * 0.5f, 3.0f, 4.5f);
        size_t k = static_cast<size_t>(next_);
        while (k + 1 < route_.size() && flat_dist(route_[k], pos) < look) ++k;
        const glm::vec3 target = route_[k];
        const glm::vec3 local = car_.inverse_transform_point(target) + glm::vec3(0.0f, 0.0f, kRearAxle);
        const float l2 = local.x * local.x + local.z * local.z;
        // Pure pursuit: the curvature that reaches the target point, as a share of full lock.
        const float curvature = 2.0f * local.x / std::max(0.5f, l2);
        const float full_lock_curvature = std::tan(glm::radians(vc->steer_angle)) / 2.65f;
        const float steer = std::clamp(curvature / full_lock_curvature, -1.0f, 1.0f);
        in.set_virtual_axis("Horizontal", steer);
        const float wanted = to_end < 0.35f ? 0.0f : std::clamp(to_end * 0.6f, 0.8f, 3.2f) * (std::abs(steer) > 0.5f ? 0.8f : 1.0f);
        const float v = vc->forward_speed();
        const bool gas = v < wanted - 0.15f && wanted > 0.0f;
        const bool brake = v > wanted + 0.3f || wanted == 0.0f;
        set_button(in, "Gas", gas);
        set_button(in, "Brake", brake);
        stopped_ = wanted == 0.0f && std::abs(v) < 0.2f;
        return stopped_;
    }
    void release() {
        Input& in = app_.input();
        in.set_virtual_axis("Horizontal", 0.0f);
        set_button(in, "Gas", false);
        set_button(in, "Brake", true);
    }

private:
    static constexpr float kRearAxle = 1.3f;
    static float flat_dist(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    void set_button(Input& in, const char* name, bool on) {
        const bool was = in.get_button(name);
        if (was != on) in.virtual_button(name, on);
    }
    App& app_;
    GameObject& car_;
    std::vector<glm::vec3> route_;
    int next_ = 0;
    bool stopped_ = false;
};

}  // namespace sy::test
