#pragma once
// A player for Clear Lot that watches the traffic: when the front car waits in the gate zone, it
// predicts where that car would drive once released and where every traffic car will be over the time
// the released car can still be hit, and presses the screen only when no traffic car comes near it in
// that time. It presses and lets go through the input (a finger on the full-screen hold area), one press
// per car, as a player taps.
//
// `clearance` widens both cars' outlines and `exposure` is the time after the release that is watched
// (the game makes a released car safe 0.5 s after the gate); a cautious bot (larger values) only wins
// levels that leave room to spare.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "clearlot/clear_lot_level.hpp"
#include "clearlot/lot_manager.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "clearlot/vehicle.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy::bot {

struct LotBotOptions {
    float clearance = 0.3f;
    float exposure = 0.56f;
    glm::vec2 finger{640.0f, 300.0f};  // where the finger goes down, in screen pixels
};

class LotBot {
public:
    LotBot(App& app, LotBotOptions options = {}) : app_(app), o_(options) {
        app_.frame_start_hooks().push_back([this] { decide(); });
    }
    LotBot(const LotBot&) = delete;
    LotBot& operator=(const LotBot&) = delete;

    int presses() const { return presses_; }
    // The smallest gap (outline to outline, before the clearance) foreseen at a press.
    float closest() const { return closest_; }

private:
    struct Box {
        glm::vec2 c, ax, ay;  // centre, unit axes (ay along the car)
        glm::vec2 half;
    };
    static glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

    static bool overlap(const Box& a, const Box& b) {
        const glm::vec2 axes[4] = {a.ax, a.ay, b.ax, b.ay};
        const glm::vec2 d = b.c - a.c;
        for (const auto& n : axes) {
            const float ra = a.half.x * std::abs(glm::dot(a.ax, n)) + a.half.y * std::abs(glm::dot(a.ay, n));
            const float rb = b.half.x * std::abs(glm::dot(b.ax, n)) + b.half.y * std::abs(glm::dot(b.ay, n));
            if (std::abs(glm::dot(d, n)) > ra + rb) return false;
        }
        return true;
    }
    static Box box(glm::vec2 c, glm::vec2 dir, glm::vec2 half) {
        const float len = glm::length(dir);
        const glm::vec2 ay = len > 1e-5f ? dir / len : glm::vec2(0, 1);
        return {c, {ay.y, -ay.x}, ay, half};
    }
    static glm::vec2 step_towards(glm::vec2 p, glm::vec2 t, float s) {
        const glm::vec2 d = t - p;
        const float l = glm::length(d);
        return l <= s || l < 1e-6f ? t : p + d / l * s;
    }

    // Where a traffic car drives over the coming frames, by its own rule.
    struct TrafficState {
        glm::vec2 p;
        int cur;
        float speed;
        glm::vec2 dir;
    };

    void touch(TouchPhase phase) { app_.input().touch(0, phase, o_.finger); }

    void decide() {
        LotManager* m = LotManager::instance();
        if (!m || m->isLevelFailed || m->lotCars.empty()) {
            if (held_) {
                touch(TouchPhase::Ended);
                held_ = false;
            }
            return;
        }
        if (held_) {
            // One car per press: let go once it has left (or after a few frames in any case).
            if (static_cast<int>(m->lotCars.size()) < cars_at_press_ || ++held_frames_ > 3) {
                touch(TouchPhase::Ended);
                held_ = false;
            }
            return;
        }
        LotVehicle* front = m->lotCars.front().get();
        if (!front || !front->lotManager || front->exitPath.empty() || front->ID != 0) return;
        GameObject* gate = front->exitPath.back().get();
        if (!gate) return;
        const glm::vec2 pos = flat(front->game_object().position());
        if (glm::length(pos - flat(gate->position())) >= front->distance * 0.5f - 0.05f) return;
        float gap = 0.0f;
        if (!safe(*m, *front, gap)) return;
        closest_ = std::min(closest_, gap);
        touch(TouchPhase::Began);
        held_ = true;
        held_frames_ = 0;
        cars_at_press_ = static_cast<int>(m->lotCars.size());
        ++presses_;
    }

    bool safe(LotManager& m, LotVehicle& car, float& gap) {
        const float dt = 1.0f / 60.0f;
        const int frames = static_cast<int>(std::ceil(o_.exposure / dt)) + 1;
        std::vector<glm::vec2> road;
        for (const auto& w : m.vehicleWaypoints)
            if (GameObject* g = w.get()) road.push_back(flat(g->position()));
        std::vector<TrafficState> traffic;
        for (Vehicle* v : app_.find_objects_of_type<Vehicle>()) {
            if (v->isCrashed || road.empty()) continue;
            traffic.push_back({flat(v->game_object().position()), std::clamp(v->current, 0, static_cast<int>(road.size()) - 1), v->speed,
                               flat(v->game_object().forward())});
        }
        std::vector<glm::vec2> route;
        for (const auto& w : car.wayPoints)
            if (GameObject* g = w.get()) route.push_back(flat(g->position()));
        if (route.empty()) return false;
        glm::vec2 p = flat(car.game_object().position());
        size_t rc = 0;
        const glm::vec2 car_half{0.45f + o_.clearance, 0.9f + o_.clearance};
        gap = 1e9f;
        for (int k = 0; k < frames; ++k) {
            // The released car.
            if (rc < route.size() && glm::length(route[rc] - p) < 0.15f) ++rc;
            glm::vec2 dir = rc < route.size() ? route[rc] - p : glm::vec2(0, 1);
            if (rc < route.size()) p = step_towards(p, route[rc], car.speed * dt);
            const Box mine = box(p, dir, car_half);
            for (auto& t : traffic) {
                if (glm::length(road[static_cast<size_t>(t.cur)] - t.p) < 0.15f) {
                    ++t.cur;
                    if (t.cur >= static_cast<int>(road.size())) {
                        t.cur = 0;
                        if (!m.loopInTrack) t.p = road.front();
                    }
                }
                const glm::vec2 to = road[static_cast<size_t>(t.cur)] - t.p;
                if (glm::length(to) > 1e-4f) t.dir = to;
                t.p = step_towards(t.p, road[static_cast<size_t>(t.cur)], t.speed * dt);
                const glm::vec2 half{0.45f + o_.clearance, 1.1f + o_.clearance};
                if (overlap(mine, box(t.p, t.dir, half))) return false;
                gap = std::min(gap, glm::length(t.p - p) - 2.0f);
            }
        }
        return true;
    }

    App& app_;
    LotBotOptions o_;
    bool held_ = false;
    int held_frames_ = 0;
    int cars_at_press_ = 0;
    int presses_ = 0;
    float closest_ = 1e9f;
};

}  // namespace sy::bot
