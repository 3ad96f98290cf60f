/*
 * In each physics step finds the line point nearest to the active car, then sets the car's assist
 * steering, throttle limit and brake from the line ahead of it. The three values are cleared
 * before the checks for control and ground contact, so a car in the air carries no help over from
 * an earlier step. index_ is kept between steps, and both the steering and the bend search start
 * from it.
 */
#include "driving/track/cornering_assist.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "driving/track/track_level.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void CorneringAssist::on_disable() {
    // Never leave the car with its gas held back.
    if (VehicleController* car = VehicleSettings::of(app()).active_player.get())
        car->throttle_limit = 1.0f, car->assist_brake = 0.0f, car->assist_steer = 0.0f;
    easing_ = false;
    steering_ = 0.0f;
}

void CorneringAssist::steer_along(VehicleController& car, const std::vector<TrackLinePoint>& line, float v) {
    const int n = static_cast<int>(line.size());
    const TrackLinePoint& here = line[static_cast<size_t>(index_)];
    if (here.loop || here.airborne || here.platform >= 0) return;
    GameObject& go = car.game_object();
    const glm::vec3 pos = go.position();
    // The line the car keeps across the road, a little in from the edges.
    const float room = std::max(0.0f, here.width * 0.5f - 2.5f);
    const float lateral = std::clamp(glm::dot(pos - here.position, glm::normalize(glm::cross(here.up, here.forward))), -room, room);
    // Looks 0.6 s ahead, so 12 m at 20 m/s, but not under 8 m or over 20 m.
    const float ahead = std::clamp(v * 0.6f, 8.0f, 20.0f);
    int t = index_;
    while (t + 1 < n && line[static_cast<size_t>(t)].distance - here.distance < ahead) ++t;
    const TrackLinePoint& at = line[static_cast<size_t>(t)];
    if (at.airborne || at.loop) return;
    const glm::vec3 aim = at.position + glm::normalize(glm::cross(at.up, at.forward)) * lateral;
    const glm::vec3 local = go.inverse_transform_point(aim);
    const float ld2 = std::max(1.0f, local.x * local.x + local.z * local.z);
    // The wheel angle whose arc passes through the aim point. With a 2.5 m wheelbase and an aim 1
    // m right and 12 m ahead it is atan(5 / 145), about 0.034 rad.
    const float wanted = std::atan(2.0f * car.wheelbase() * local.x / ld2);
    const float lock = std::max(1e-3f, car.steer_lock_now());
    steering_ = std::clamp(wanted / lock, -std::min(1.0f, steer), std::min(1.0f, steer));
    car.assist_steer = steering_;
}

void CorneringAssist::fixed_update() {
    easing_ = false;
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    const TrackLevel* level = game_object().get_component<TrackLevel>();
    if (!car || !level || !level->built()) return;
    car->throttle_limit = 1.0f;
    car->assist_brake = 0.0f;
    car->assist_steer = steering_ = 0.0f;
    if (!car->can_control || !car->grounded()) return;
    const auto& line = level->build().line;
    const int n = static_cast<int>(line.size());
    if (n < 2) return;
    const glm::vec3 pos = car->game_object().position();
    int best = std::clamp(index_, 0, n - 1);
    float best_d = 1e9f;
    // Searching just around the last index keeps the match from jumping to another stretch that
    // passes close by, or to the same place in another lap of the repeated line.
    for (int i = std::max(0, index_ - 5); i < std::min(n, index_ + 40); ++i) {
        const float d = glm::length(line[static_cast<size_t>(i)].position - pos);
        if (d < best_d) best_d = d, best = i;
    }
    index_ = best;
    const float v = car->forward_speed();
    if (steer > 0.0f && car->wheels_on_ground() >= 3 && v > 3.0f) steer_along(*car, line, v);
    // At 20 m/s this is 400 / 8 + 10 = 60 m.
    const float window = v * v / (2.0f * 4.0f) + 10.0f;  // what easing off alone can still slow for
    const TrackLinePoint& here = line[static_cast<size_t>(index_)];
    float limit = 1e9f;
    for (int i = index_; i + 1 < n && line[static_cast<size_t>(i)].distance - here.distance < window; ++i) {
        const TrackLinePoint& p = line[static_cast<size_t>(i)];
        const TrackLinePoint& q = line[static_cast<size_t>(i + 1)];
        if (p.airborne || p.loop) break;  // a jump or a loop wants its speed
        const glm::vec2 a(p.forward.x, p.forward.z), b(q.forward.x, q.forward.z);
        if (glm::length(a) < 0.9f || glm::length(b) < 0.9f) continue;
        // The sine of the heading change divided by the distance, which for small angles is one
        // over the bend's radius.
        const float bend = std::abs(a.x * b.y - a.y * b.x) / (glm::length(a) * glm::length(b)) / std::max(0.5f, q.distance - p.distance);
        if (bend < 0.008f) continue;  // straight enough (a radius above 125 m)
        // Slowing by easing off (about 4 m/s²) from here to that point.
        const float gap = std::max(0.0f, p.distance - here.distance);
        // A bend built for 16 m/s that lies 20 m ahead allows sqrt(256 + 160), about 20.4 m/s,
        // now. The lowest such value in the window counts.
        limit = std::min(limit, std::sqrt(p.speed * p.speed + 2.0f * 4.0f * gap));
    }
    if (v <= limit + margin || strength <= 0.0f) return;
    easing_ = true;
    const float k = std::clamp(strength, 0.0f, 1.0f);
    car->throttle_limit = 1.0f - k;
    // Well over: a touch of brake as well, as engine braking would (the tyres keep their grip for the turn).
    if (v > limit + margin + 2.0f) car->assist_brake = 0.25f * k;
}

}  // namespace sy
