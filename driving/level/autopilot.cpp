#include "driving/level/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/track/track_builder.hpp"
#include "driving/track/track_level.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/timeline.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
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

TrackLevel* Autopilot::track() { return TrackLevel::find_built(app(), track_); }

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

void Autopilot::press_next() {
    if (GameObject* b = app().find_by_path(nextButton, false); b && b->active_in_hierarchy()) {
        click_object(app(), nextButton);
        return;
    }
    // The other modes' completion dialogs carry their Next at the same place in the card.
    GameObject* dialogs = app().find_by_path("Canvas/Dialogs", false);
    if (!dialogs) return;
    for (int i = 0; i < dialogs->child_count(); ++i) {
        GameObject* d = dialogs->child(i);
        GameObject* next = d->active_in_hierarchy() ? d->find_child("Card/Buttons/Next") : nullptr;
        if (next && next->active_in_hierarchy()) {
            click_object(app(), next->path());
            return;
        }
    }
}

void Autopilot::update() {
    if (!drive) return;
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus == "Complete" || gm.GameStatus == "Loose") {
        want({});
        if (nextLevel && gm.GameStatus == "Complete" && app().time().time > next_press_at_) {
            next_press_at_ = static_cast<float>(app().time().time) + 1.0f;
            press_next();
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
    // Caught by a moving platform: hands off, handbrake on, until the deck has stopped on the far side.
    if (GameObject* deck = go.parent(); deck && deck->get_component<MovingPlatform>()) {
        const Animator* ride = deck->get_component_in_parent<Animator>();
        if (ride && ride->enabled() && !ride->finished()) {
            want({"LeftShift"});
            return;
        }
    }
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
        // The cars of a race are placed once; a list a second old is fresh enough.
        if (app().time().time - cars_at_ > 1.0 || app().time().time < cars_at_) {
            cars_.clear();
            for (VehicleController* c : app().find_objects_of_type<VehicleController>()) cars_.emplace_back(c);
            cars_at_ = app().time().time;
        }
        for (const Handle<VehicleController>& h : cars_) {
            VehicleController* other = h.get();
            if (!other || other == car || !other->game_object().active_in_hierarchy()) continue;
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
    const float timed = timed_speed(*level, here.distance, v, target);
    target = std::min(target, timed);
    if (timed <= 0.0f && v < 2.0f) keys.insert("LeftShift");
    // Throttle only on (nearly) all wheels: gas on two wheels after a landing lifts the nose.
    if (v < target - 0.1f && car->wheels_on_ground() >= 3) keys.insert("Up");
    // Brakes only on all four wheels and not right after a landing: braking on the front wheels alone
    // tips the car onto its nose.
    else if (v > target + 0.8f && v > 2.0f && car->wheels_on_ground() == 4 && app().time().time - last_air_ > 0.6) keys.insert("Down");
    if (target - v > 8.0f && std::abs(desired) < 0.05f && !here.airborne) keys.insert("Space");
    want(keys);
}

namespace {

// Seconds to cover `d` metres from speed `v`, changing speed towards `cruise` at the car's rough rates.
float time_to_cover(float d, float v, float cruise) {
    if (d <= 0.0f) return 0.0f;
    const float rate = cruise >= v ? 4.0f : -5.0f;
    const float t_change = (cruise - v) / rate;
    const float d_change = (v + cruise) * 0.5f * t_change;
    if (d <= d_change) {
        // v t + rate t^2 / 2 = d
        const float disc = std::max(0.0f, v * v + 2.0f * rate * d);
        return (std::sqrt(disc) - v) / rate;
    }
    return t_change + (d - d_change) / std::max(0.5f, cruise);
}

// The fastest speed up to `cruise` at which the car is through [d_in, d_out] ahead with `blocked` false
// all the while, allowing for the time it takes to change speed; else a speed that stops it short.
float crossing_speed(float d_in, float d_out, float v, float cruise, float misjudge, const std::function<bool(float)>& blocked) {
    for (float c = cruise; c >= 3.0f; c -= 0.5f) {
        const float t0 = time_to_cover(d_in, v, c) * misjudge - 0.25f, t1 = time_to_cover(d_out, v, c) * misjudge + 0.25f;
        bool ok = true;
        for (float t = std::max(0.0f, t0); t <= t1 && ok; t += 0.04f) ok = !blocked(t);
        if (ok) return c;
    }
    if (d_in < 0.0f) return cruise;  // already in it: go on through
    // Wait well short of it, so the car comes through at speed rather than crawling from a stop.
    const float room = std::max(0.0f, d_in - 12.0f);
    return room < 0.5f ? 0.0f : std::sqrt(2.0f * 4.0f * room);
}

}  // namespace

float Autopilot::timed_speed(const TrackLevel& level, float distance, float v, float cruise, float misjudge, float view) {
    const TrackBuild& b = level.build();
    if (b.hammers.empty() && b.shuttles.empty()) return cruise;
    GameObject* stunts = level.game_object().find_child("Stunts");
    if (!stunts) return cruise;
    constexpr float kPi = 3.14159265f;
    float limit = cruise;
    for (size_t i = 0; i < b.hammers.size(); ++i) {
        const TrackHammers& h = b.hammers[i];
        // Where the car's body meets the head's path, with a little room either side.
        const float half_zone = 2.0f + h.head.z * 0.5f + 0.6f;
        // The head is in the way while it hangs within the car's width (plus room) of the road's centre.
        const float clear_reach = 0.9f + h.head.x * 0.5f + 0.5f;
        for (size_t k = 0; k < h.at.size(); ++k) {
            const float d_in = h.at[k] - half_zone - distance, d_out = h.at[k] + half_zone - distance;
            if (d_out < 0.0f || d_in > view) continue;
            GameObject* arm = stunts->find_child("Hammer " + std::to_string(i + 1) + "." + std::to_string(k + 1));
            const Animator* anim = arm ? arm->get_component<Animator>() : nullptr;
            if (!anim || anim->current_state() != "Swing") {
                // Still asleep, hanging across the road: it wakes 40 m ahead of the first hammer.
                if (d_in < 8.0f) limit = std::min(limit, 0.0f);
                continue;
            }
            const float now = anim->state_time();
            limit = std::min(limit, crossing_speed(d_in, d_out, v, cruise, misjudge, [&](float t) {
                const float theta = glm::radians(h.amplitude) * std::sin(2.0f * kPi * (now + t) / h.swing);
                return std::abs(h.arm * std::sin(theta)) < clear_reach;
            }));
        }
    }
    for (size_t i = 0; i < b.shuttles.size(); ++i) {
        const TrackShuttle& sh = b.shuttles[i];
        // All four wheels must be on the deck while the car is over the void.
        const float d_in = sh.at_in - 2.3f - distance, d_out = sh.at_out + 2.3f - distance;
        if (d_out < 0.0f || d_in > view) continue;
        GameObject* deck = stunts->find_child("Shuttle " + std::to_string(i + 1));
        const Animator* anim = deck ? deck->get_component<Animator>() : nullptr;
        if (!anim) continue;
        // Where the deck is in its cycle: bridged, sliding away, sliding back.
        const float cycle = sh.bridged + 2.0f * sh.away;
        float now = anim->state_time();
        if (anim->current_state() == "Away") now += sh.bridged;
        else if (anim->current_state() == "Back") now += sh.bridged + sh.away;
        limit = std::min(limit, crossing_speed(d_in, d_out, v, cruise, misjudge, [&](float t) {
            const float c = std::fmod(now + t, cycle);
            return c > sh.bridged - 0.05f;  // any slide at all leaves a wheel over the void
        }));
    }
    return limit;
}

}  // namespace sy
