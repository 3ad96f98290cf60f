#include "driving/level/novice_bot.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/track/track_level.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/steering_filter.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

namespace {
constexpr double kMinHold = 0.08;  // seconds a finger keeps a key down, or off it, at the least
}

void NoviceBot::start() {
    rng_.seed(static_cast<std::uint32_t>(seed) * 2654435761u + 17u);
    reaction_ = uniform(0.2f, 0.3f);
    pace_ = uniform(0.92f, 1.1f);
    misjudge_ = uniform(0.85f, 1.15f);
    foresight_ = uniform(0.5f, 0.9f);
    feel_ = uniform(0.85f, 1.15f);
    wander_ = uniform(-0.6f, 0.6f);
    seeded_ = true;
}

TrackLevel* NoviceBot::track() { return TrackLevel::find_built(app(), track_); }

void NoviceBot::press(const std::set<std::string>& keys) {
    Input& in = app().input();
    const double now = app().time().time;
    std::set<std::string> next = held_;
    for (const std::string& k : held_)
        if (!keys.count(k) && now - changed_at_[k] >= kMinHold) {
            in.enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, false, {}, k});
            next.erase(k);
            changed_at_[k] = now;
        }
    for (const std::string& k : keys) {
        const bool down = held_.count(k) != 0;
        if (!down && now - changed_at_[k] < kMinHold) continue;
        // A key the input has let go of (the window lost focus) is pressed again.
        if (!down || !in.get_key(k)) {
            in.enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, k});
            if (!down) ++presses_, changed_at_[k] = now;
            next.insert(k);
        }
    }
    held_ = next;
}

void NoviceBot::update() {
    if (!drive) return;
    if (!seeded_) start();
    const double now = app().time().time;
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus == "Complete" || gm.GameStatus == "Loose") {
        planned_.clear();
        press({});
        return;
    }
    // What it wants now is done a reaction time later.
    planned_.push_back({now + reaction_ + uniform(-0.02f, 0.02f), intent()});
    std::set<std::string> keys = held_;
    bool due = false;
    while (!planned_.empty() && planned_.front().at <= now) {
        keys = planned_.front().keys;
        planned_.pop_front();
        due = true;
    }
    if (due) press(keys);
}

std::set<std::string> NoviceBot::intent() {
    std::set<std::string> keys;
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    TrackLevel* level = track();
    if (!car || !level || !car->can_control) return keys;
    const auto& line = level->build().line;
    const int n = static_cast<int>(line.size());
    if (n < 2) return keys;
    GameObject& go = car->game_object();
    const double now = app().time().time;
    const float dt = app().time().delta_time;
    // On a moving platform's deck, while it rides: hands off, handbrake on.
    if (GameObject* deck = go.parent(); deck && deck->get_component<MovingPlatform>()) {
        const Animator* ride = deck->get_component_in_parent<Animator>();
        if (ride && ride->enabled() && !ride->finished()) return {"LeftShift"};
    }
    const glm::vec3 pos = go.position();
    int best = index_;
    float best_d = 1e9f;
    for (int i = std::max(0, index_ - 3); i < std::min(n, index_ + 40); ++i) {
        const float d = glm::length(line[static_cast<size_t>(i)].position - pos);
        if (d < best_d) best_d = d, best = i;
    }
    index_ = best;
    const TrackLinePoint& here = line[static_cast<size_t>(index_)];
    const float v = car->forward_speed();
    // The aim drifts slowly across the road, as a new player's line does.
    wander_rate_ += uniform(-1.0f, 1.0f) * dt * 0.8f;
    wander_rate_ *= 1.0f - dt * 0.5f;
    wander_ = std::clamp(wander_ + wander_rate_ * dt, -std::max(0.3f, here.width * 0.12f), std::max(0.3f, here.width * 0.12f));

    if (car->wheels_on_ground() < 4) last_air_ = now;
    if (!car->grounded()) {
        // In the air: steering hands off; the gas stays down on some jumps (a habit, drawn once per jump).
        if (gas_in_air_piece_ != here.piece) gas_in_air_piece_ = here.piece, gas_in_air_ = uniform(0.0f, 1.0f) < 0.4f;
        if (gas_in_air_) keys.insert("Up");
        return keys;
    }
    // Steering: towards a point on the road ahead, across the gaps to where the road goes on. A player
    // knows its hands are late and steers for where the car will be by then, though only partly.
    // In a loop it looks at the road just ahead, as anyone does upside down.
    const float ahead = here.loop ? std::clamp(std::abs(v) * 0.45f, 5.0f, 14.0f) : std::clamp(std::abs(v) * 0.8f, 8.0f, 24.0f);
    int t = index_;
    while (t + 1 < n && (line[static_cast<size_t>(t)].distance - here.distance < ahead || line[static_cast<size_t>(t)].airborne)) ++t;
    const TrackLinePoint& at = line[static_cast<size_t>(t)];
    const glm::vec3 aim = at.position + glm::normalize(glm::cross(at.up, at.forward)) * wander_;
    const float lead = reaction_ * foresight_;
    glm::vec3 w(0.0f), vel(0.0f);
    if (const auto* body = go.get_component<Rigidbody>()) w = body->angular_velocity(), vel = body->velocity();
    const glm::vec3 soon = pos + vel * lead;
    const float yaw = -glm::dot(w, go.up()) * lead;  // by then the car has turned: the aim has moved the other way
    glm::vec3 local = go.inverse_transform_point(aim + (pos - soon));
    local = glm::vec3(std::cos(yaw) * local.x + std::sin(yaw) * local.z, local.y, -std::sin(yaw) * local.x + std::cos(yaw) * local.z);
    // (up a loop's wall the aim point lies above the car as much as ahead of it)
    const float ld2 = std::max(1.0f, local.x * local.x + local.z * local.z + (here.loop ? local.y * local.y : 0.0f));
    const float wanted = std::atan(2.0f * car->wheelbase() * local.x / ld2);
    const float lock = car->steer_lock_now();
    const float desired = std::clamp(wanted, -lock, lock);
    // How much the car will turn by the time its hands move: the keys it has already decided on play
    // out through the steering until then (it knows what its hands are about to do), felt roughly.
    const SteeringTuning tune = car->steering();
    SteeringFilter ahead_filter;
    ahead_filter.reset(car->steer_input());
    {
        const float frame = 1.0f / 60.0f;
        float key = held_.count("Right") ? 1.0f : held_.count("Left") ? -1.0f : 0.0f;
        auto it = planned_.begin();
        for (double at = now; at < now + reaction_; at += frame) {
            while (it != planned_.end() && it->at <= at) {
                key = it->keys.count("Right") ? 1.0f : it->keys.count("Left") ? -1.0f : 0.0f;
                ++it;
            }
            ahead_filter.step(key, frame, tune);
        }
    }
    const float coming = ahead_filter.value();
    const float felt = coming * lock * feel_;
    const float dead = 0.015f;
    if (desired > dead && felt < desired) keys.insert("Right");
    else if (desired < -dead && felt > desired) keys.insert("Left");

    // Speed: what the road within view looks to ask for, up to the next jump, read a little fast or slow.
    const float brake_window = std::min(view, v * v / (2.0f * 5.0f) + 8.0f);
    // Nobody brakes for the finish line, nor for a loop (a loop wants speed, and it shows). In a lap race only
    // the last lap's line is the finish: before it, the first bend of the next lap lies just beyond.
    const int last_piece = level->build().piece_count - 1;
    const int last_lap = n - static_cast<int>(level->build().lap_points ? level->build().lap_points : static_cast<size_t>(n));
    float target = here.piece == last_piece && index_ >= last_lap ? 30.0f : here.speed * pace_;
    float brake_for = 40.0f;
    float loop_at = 1e9f;  // where the next loop in view starts: its run-in is no bend to brake for
    for (int i = index_; i < n && line[static_cast<size_t>(i)].distance - here.distance < brake_window + 20.0f; ++i)
        if (line[static_cast<size_t>(i)].loop) {
            loop_at = line[static_cast<size_t>(i)].distance;
            break;
        }
    bool straight = true;
    for (int i = index_; i < n && line[static_cast<size_t>(i)].distance - here.distance < brake_window; ++i) {
        const TrackLinePoint& p = line[static_cast<size_t>(i)];
        if (p.airborne) break;
        if (p.piece == last_piece && i >= last_lap) break;
        target = std::min(target, p.speed * pace_);
        // It brakes for what it can see asks for it: a bend, a platform to stop on; not for a loop or a ramp.
        const TrackLinePoint& q = line[static_cast<size_t>(std::min(n - 1, i + 1))];
        const glm::vec2 a(p.forward.x, p.forward.z), b(q.forward.x, q.forward.z);
        const bool level_road = glm::length(a) > 0.9f && glm::length(b) > 0.9f;  // not climbing a loop's wall
        const float bend = level_road ? std::abs(a.x * b.y - a.y * b.x) / (glm::length(a) * glm::length(b)) / std::max(0.5f, q.distance - p.distance) : 0.0f;
        if (!p.loop && p.distance < loop_at - 20.0f && (p.platform >= 0 || bend > 0.01f)) brake_for = std::min(brake_for, p.speed * pace_);
        if (glm::dot(p.forward, here.forward) < 0.995f) straight = false;
    }
    // Swinging hammers and sliding decks in view: it times them, misjudging its own arrival a little.
    const float timed = Autopilot::timed_speed(*level, here.distance, v, target, misjudge_, view);
    if (timed < target - 0.01f) brake_for = std::min(brake_for, timed);
    target = std::min(target, timed);
    if (timed <= 0.0f && v < 2.0f) keys.insert("LeftShift");
    if (v < target - 0.3f && car->wheels_on_ground() >= 3) keys.insert("Up");
    else if (v > brake_for * 1.1f + 1.5f && v > 2.0f && car->wheels_on_ground() == 4 && now - last_air_ > 0.6) keys.insert("Down");
    // Nitro on some straights (drawn once per piece), when it is well below the speed it wants.
    if (nitro_piece_ != here.piece) nitro_piece_ = here.piece, nitro_here_ = uniform(0.0f, 1.0f) < 0.5f;
    if (nitro_here_ && straight && target - v > 8.0f && !here.airborne) keys.insert("Space");
    return keys;
}

}  // namespace sy
