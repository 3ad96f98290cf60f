#include "driving/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "driving/track_level.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/timeline.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void Autopilot::awake() {
    const std::string path = (std::filesystem::path(app().device().persistent_data_path()) / "autopilot.json").string();
    std::ifstream in(path);
    if (!in) return;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        drive = j.value("drive", drive);
        nextLevel = j.value("nextLevel", nextLevel);
        app().log().log("Autopilot: driving by itself (" + path + ")");
    } catch (const std::exception& e) {
        app().log().warning(std::string("Autopilot: autopilot.json is not valid JSON: ") + e.what());
    }
}

TrackLevel* Autopilot::track() const {
    for (TrackLevel* t : app().find_objects_of_type<TrackLevel>())
        if (t->built()) return t;
    return nullptr;
}

void Autopilot::want(const std::set<std::string>& keys) {
    Input& in = app().input();
    for (const auto& k : held_)
        if (!keys.count(k)) in.enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, false, {}, k});
    // A key the input no longer holds is pressed again: losing the window's focus lets go of every key
    // (another window opening on the same desktop is enough), and the car would stand still for good.
    for (const auto& k : keys)
        if (!held_.count(k) || !in.get_key(k)) in.enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, k});
    held_ = keys;
}

void Autopilot::update() {
    if (!drive) return;
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus == "Complete" || gm.GameStatus == "Loose") {
        want({});
        if (nextLevel && gm.GameStatus == "Complete" && app().time().time > next_press_at_) {
            next_press_at_ = static_cast<float>(app().time().time) + 1.0f;
            if (GameObject* b = app().find_by_path(nextButton, false); b && b->active_in_hierarchy()) click_object(app(), nextButton);
        }
        return;
    }
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    TrackLevel* level = track();
    if (!car || !level || !car->can_control) {
        want({});
        return;
    }
    const auto& line = level->build().line;
    if (line.size() < 2) return;
    GameObject& go = car->game_object();
    const glm::vec3 pos = go.position();
    // Progress: the nearest line point a little behind to well ahead of the last one.
    int best = index_;
    float best_d = 1e9f;
    const int n = static_cast<int>(line.size());
    for (int i = std::max(0, index_ - 3); i < std::min(n, index_ + 40); ++i) {
        const float d = glm::length(line[static_cast<size_t>(i)].position - pos);
        if (d < best_d) best_d = d, best = i;
    }
    index_ = best;
    const auto& here = line[static_cast<size_t>(index_)];
    const float v = car->forward_speed();

    std::set<std::string> keys;
    if (car->wheels_on_ground() < 4) last_air_ = app().time().time;
    if (!car->grounded()) {  // in the air: hands off, the car levels itself
        want(keys);
        return;
    }
    if (!here.airborne) {
        const glm::vec3 r = glm::normalize(glm::cross(here.up, here.forward));
        max_lateral_ = std::max(max_lateral_, std::abs(glm::dot(pos - here.position, r)));
    }
    // Steering: pure pursuit on a point ahead along the line.
    const float ahead = std::clamp(std::abs(v) * 0.45f, 5.0f, 14.0f);
    int t = index_;
    // Through the air the aim point is the first point back on the road.
    while (t + 1 < n && (line[static_cast<size_t>(t)].distance - here.distance < ahead || line[static_cast<size_t>(t)].airborne)) ++t;
    // In a race it keeps clear of the other cars: it moves off the line, away from a car alongside or to
    // pass a slower one ahead, and back onto the line when the road is clear.
    glm::vec3 aim = line[static_cast<size_t>(t)].position;
    if (gm.currentGameMode == GameMode::Hard) {
        float want = 0.0f;
        for (VehicleController* other : app().find_objects_of_type<VehicleController>()) {
            if (other == car) continue;
            const glm::vec3 o = go.inverse_transform_point(other->game_object().position());
            const bool alongside = std::abs(o.z) < 5.0f, closing = o.z >= 5.0f && o.z < 6.0f + std::max(0.0f, v - other->forward_speed()) * 3.0f;
            if (std::abs(o.x) > 3.4f || !(alongside || closing)) continue;
            const float away = o.x > 0.0f ? -1.0f : 1.0f;
            want += away * (3.4f - std::abs(o.x));
        }
        const float limit = std::max(0.0f, here.width * 0.5f - 1.5f);
        const float lateral = glm::dot(pos - here.position, glm::normalize(glm::cross(here.up, here.forward)));
        want = want == 0.0f ? 0.0f : std::clamp(lateral + want, -limit, limit);  // nothing near: back to the line
        const float rate = 3.0f * app().time().delta_time;
        offset_ += std::clamp(want - offset_, -rate, rate);
        const auto& at = line[static_cast<size_t>(t)];
        aim += glm::normalize(glm::cross(at.up, at.forward)) * offset_;
    }
    const glm::vec3 local = go.inverse_transform_point(aim);
    const float ld2 = std::max(1.0f, local.x * local.x + local.z * local.z);
    const float wanted = std::atan(2.0f * 2.65f * local.x / ld2);
    const float lock = car->steer_lock_now();
    const float desired = std::clamp(wanted, -lock, lock);
    const float now = car->steer_angle_now();
    if (desired > 0.01f && now < desired) keys.insert("Right");
    else if (desired < -0.01f && now > desired) keys.insert("Left");

    // Speed: the lowest target within braking distance. In a race it brakes as late as the tyres allow:
    // each point ahead asks only for the speed from which the car can still slow to that point's target.
    const bool race = gm.currentGameMode == GameMode::Hard;
    const float brake_window = v * v / (2.0f * 6.0f) + 6.0f;
    float target = here.speed;
    // Up to the next jump only: what lies beyond the landing is braked for after it.
    for (int i = index_; i < n && line[static_cast<size_t>(i)].distance - here.distance < brake_window; ++i) {
        const TrackLinePoint& p = line[static_cast<size_t>(i)];
        if (p.airborne) break;
        const float gap = std::max(0.0f, p.distance - here.distance - 4.0f);
        target = std::min(target, race ? std::sqrt(p.speed * p.speed + 2.0f * 5.5f * gap) : p.speed);
    }
    // Throttle only on (nearly) all wheels: gas on two wheels after a landing lifts the nose.
    if (v < target - 0.1f && car->wheels_on_ground() >= 3) keys.insert("Up");
    // Brakes only on all four wheels and not right after a landing: braking on the front wheels alone
    // tips the car onto its nose.
    else if (v > target + 0.8f && v > 2.0f && car->wheels_on_ground() == 4 && app().time().time - last_air_ > 0.6) keys.insert("Down");
    if (target - v > 8.0f && std::abs(desired) < 0.05f && !here.airborne) keys.insert("Space");
    want(keys);
}

}  // namespace sy
