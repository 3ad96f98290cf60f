#include "platform/vehicle/ai_driver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

namespace {
constexpr float kWheelBase = 2.65f;
constexpr float kCarSpan = 2.4f;      // lateral distance below which two cars would touch, with a little air
constexpr float kKerb = 1.3f;         // a lane keeps this far inside the road's edge
constexpr float kLaneRate = 1.5f;     // m/s of sideways drift when changing lane: more runs wide in a corner
constexpr float kLineRate = 3.5f;     // m/s of sideways drift the racing line may ask for
constexpr float kQueueZone = 30.0f;   // metres before the end of an open path where a car at rest has arrived

// Horizontal unit vector to the right of a direction: +z gives +x. A vertical or zero direction
// has no right side, so +x stands in and nothing is divided by zero.
glm::vec3 right_of(const glm::vec3& dir) {
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), dir);
    r.y = 0.0f;
    const float l = glm::length(r);
    return l > 1e-5f ? r / l : glm::vec3(1, 0, 0);
}
}  // namespace

void AIDriver::start() {
    car_ = game_object().get_component<VehicleController>();
    if (car_) car_->is_player = false;
    if (!path) path = Handle<WaypointPath>(app().find_object_of_type<WaypointPath>());
}

bool AIDriver::load_path() {
    WaypointPath* p = path.get();
    if (!p) return false;
    pts_ = p->waypoints();
    if (p->loop && pts_.size() > 2) pts_.push_back(pts_.front());
    if (pts_.empty()) return false;
    along_.assign(pts_.size(), 0.0f);
    for (size_t i = 1; i < pts_.size(); ++i) along_[i] = along_[i - 1] + glm::length(pts_[i] - pts_[i - 1]);
    half_width_ = p->halfWidth > 0.0f ? p->halfWidth : 4.5f;
    loaded_ = p;
    plan_speeds();
    plan_line();
    if (!placed_) {
        project(game_object().position(), -1, seg_, s_, d_);
        if (lane_from_start) lane = d_;
        lane_now_ = d_;
        placed_ = true;
    }
    return true;
}

void AIDriver::plan_speeds() {
    const WaypointPath* p = loaded_;
    const size_t n = pts_.size();
    float cap = target_speed / 3.6f;
    if (car_) cap = std::min(cap, car_->maxspeed / 3.6f);
    const float k_skill = std::clamp(skill, 0.05f, 1.5f);
    planned_speeds_.assign(n, cap);
    for (size_t i = 0; i < n; ++i) {
        float v = cap;
        if (p && i < p->speeds.size() && p->speeds[i] > 0.0f) v = std::min(v, p->speeds[i] * k_skill);
        // Corner speed from the bend at this point: its turn over the mean length of its two segments.
        if (i > 0 && i + 1 < n) {
            glm::vec3 a = pts_[i] - pts_[i - 1], b = pts_[i + 1] - pts_[i];
            a.y = b.y = 0.0f;
            const float la = glm::length(a), lb = glm::length(b);
            if (la > 1e-3f && lb > 1e-3f) {
                const float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
                const float curvature = turn / (0.5f * (la + lb));
                if (curvature > 1e-4f) v = std::min(v, std::sqrt(corner_grip * k_skill / curvature));
            }
        }
        planned_speeds_[i] = std::max(3.0f, v);
    }
    // An open path ends in a stop: the car brakes in time to come to rest at its end (the finish area of a
    // race) instead of running on past it.
    if (p && !p->loop && n > 1) planned_speeds_[n - 1] = 0.0f;
    // Braking in time: no point asks for more than the car can shed before the next one.
    for (size_t i = n - 1; i-- > 0;) {
        const float len = along_[i + 1] - along_[i];
        planned_speeds_[i] = std::min(planned_speeds_[i], std::sqrt(planned_speeds_[i + 1] * planned_speeds_[i + 1] + 2.0f * brake_decel * len));
    }
}

void AIDriver::plan_line() {
    constexpr float kStep = 2.0f;  // the line is planned on a grid this fine, however far apart the points lie
    const size_t n = pts_.size();
    line_offsets_.clear();
    if (racing_line <= 0.0f || n < 3) return;
    const float limit = std::max(0.0f, half_width_ - kKerb) * std::clamp(racing_line, 0.0f, 1.0f);
    // How much each point turns, signed (right positive), as a share of a tight bend's; it holds for half a
    // segment either side of the point.
    std::vector<float> inside(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        glm::vec3 a = pts_[i] - pts_[i - 1], b = pts_[i + 1] - pts_[i];
        a.y = b.y = 0.0f;
        const float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-3f || lb < 1e-3f) continue;
        const float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
        const float sign = glm::cross(a, b).y > 0.0f ? 1.0f : -1.0f;  // turning right (+x of +z): the inside is on the right
        const float curvature = turn / (0.5f * (la + lb));
        inside[i] = sign * std::min(1.0f, curvature * 50.0f);  // a bend of 50 m radius or tighter: all the way in
    }
    const size_t m = static_cast<size_t>(along_.back() / kStep) + 2;
    std::vector<float> bend(m, 0.0f);
    for (size_t k = 0; k < m; ++k) {
        const float s = static_cast<float>(k) * kStep;
        size_t i = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
        i = std::clamp<size_t>(i, 1, n - 1);
        bend[k] = (s - along_[i - 1] < along_[i] - s) ? inside[i - 1] : inside[i];
    }
    // In a bend the line hugs the inside; up to 40 m before it and 30 m after it, it runs out to the other
    // side, so the car turns in from the outside and lets the bend carry it back out.
    std::vector<float> raw(m, 0.0f);
    const size_t ahead = static_cast<size_t>(40.0f / kStep), behind = static_cast<size_t>(30.0f / kStep);
    for (size_t k = 0; k < m; ++k) {
        if (std::abs(bend[k]) > 0.15f) {
            raw[k] = bend[k];
            continue;
        }
        float next = 0.0f, last = 0.0f;
        for (size_t j = k + 1; j < m && j <= k + ahead; ++j)
            if (std::abs(bend[j]) > std::abs(next)) next = bend[j];
        for (size_t j = k; j-- > 0 && k - j <= behind;)
            if (std::abs(bend[j]) > std::abs(last)) last = bend[j];
        raw[k] = -0.8f * (next != 0.0f ? next : last);
    }
    // Smoothed over about 16 m either side, so it never asks for a sudden swerve.
    const int half = static_cast<int>(16.0f / kStep);
    line_offsets_.assign(m, 0.0f);
    for (size_t k = 0; k < m; ++k) {
        float sum = 0.0f, weight = 0.0f;
        for (int j = -half; j <= half; ++j) {
            const long at = static_cast<long>(k) + j;
            if (at < 0 || at >= static_cast<long>(m)) continue;
            const float w = 1.0f - static_cast<float>(std::abs(j)) / static_cast<float>(half + 1);
            sum += raw[static_cast<size_t>(at)] * w, weight += w;
        }
        line_offsets_[k] = std::clamp(sum / weight, -1.0f, 1.0f) * limit;
    }
}

float AIDriver::racing_offset(float s) const {
    constexpr float kStep = 2.0f;
    const size_t m = line_offsets_.size();
    if (m < 2) return 0.0f;
    const float at = std::clamp(s / kStep, 0.0f, static_cast<float>(m - 1));
    const size_t k = std::min(static_cast<size_t>(at), m - 2);
    const float t = at - static_cast<float>(k);
    return line_offsets_[k] + (line_offsets_[k + 1] - line_offsets_[k]) * t;
}

float AIDriver::pace_factor(float v) {
    float f = 1.0f;
    if (drafting_ && v > 12.0f) f += std::clamp(draft, 0.0f, 0.1f);
    if (catch_up <= 0.0f) return f;
    VehicleController* player = VehicleSettings::of(app()).active_player.get();
    if (!player || player == car_ || !player->game_object().active_in_hierarchy()) return f;
    int seg = player_seg_;
    float s = 0.0f, d = 0.0f;
    project(player->game_object().position(), player_seg_ > 0 ? player_seg_ : -1, seg, s, d);
    player_seg_ = seg;
    const float gap = s - s_;  // the player's lead over this car
    const float k = std::clamp(catch_up, 0.0f, 0.15f);
    if (gap > 10.0f) f += k * std::clamp((gap - 10.0f) / 60.0f, 0.0f, 1.0f);
    else if (gap < -20.0f) f -= 2.5f * k * std::clamp((-gap - 20.0f) / 80.0f, 0.0f, 1.0f);
    return f;
}

void AIDriver::project(const glm::vec3& p, int hint, int& seg, float& s, float& d) const {
    const int segs = static_cast<int>(pts_.size()) - 1;
    if (segs < 1) {
        seg = 0, s = 0.0f;
        d = pts_.empty() ? 0.0f : glm::dot(p - pts_[0], glm::vec3(1, 0, 0));
        return;
    }
    // Without a hint (a car placed on the grid) a lap race's path is searched over the first half of its
    // first lap only. Every lap runs over the same road, and the grid behind the line stands on the end of
    // the finish pad: searched whole, a car there finds itself at the end of a lap, counts that lap as
    // driven and stops a lap early.
    const int first_lap = loaded_ && loaded_->lapPoints > 3 ? loaded_->lapPoints / 2 : segs - 1;
    const int from = hint < 0 ? 0 : std::max(0, hint - 3);
    const int to = hint < 0 ? std::min(segs - 1, first_lap) : std::min(segs - 1, hint + 8);
    float best = std::numeric_limits<float>::max();
    for (int i = from; i <= to; ++i) {
        const glm::vec3 a = pts_[static_cast<size_t>(i)], ab = pts_[static_cast<size_t>(i) + 1] - a;
        const float l2 = glm::dot(ab, ab);
        const float t = l2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * t;
        const float dist = glm::dot(p - q, p - q);
        if (dist < best) {
            best = dist;
            seg = i;
            s = along_[static_cast<size_t>(i)] + t * std::sqrt(l2);
            d = glm::dot(p - q, right_of(ab));
        }
    }
}

glm::vec3 AIDriver::point_at(float s, glm::vec3* dir) const {
    const size_t n = pts_.size();
    if (n == 1) {
        if (dir) *dir = glm::vec3(0, 0, 1);
        return pts_[0];
    }
    s = std::clamp(s, 0.0f, along_.back());
    size_t i = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
    // Turns the first point beyond s into the segment before it. With points at 0, 10 and 25 m, s
    // = 10 picks the second segment at its start, and s = 25, where no point lies beyond, is
    // clamped to the second segment at its end.
    i = std::clamp<size_t>(i, 1, n - 1) - 1;
    const float len = along_[i + 1] - along_[i];
    const float t = len > 1e-4f ? (s - along_[i]) / len : 0.0f;
    const glm::vec3 ab = pts_[i + 1] - pts_[i];
    if (dir) *dir = len > 1e-4f ? ab / len : glm::vec3(0, 0, 1);
    return pts_[i] + ab * t;
}

// Finds the segment as point_at does and blends the speeds of its two ends in proportion to the
// distance covered.
float AIDriver::speed_at(float s) const {
    const size_t n = planned_speeds_.size();
    if (n == 1) return planned_speeds_[0];
    s = std::clamp(s, 0.0f, along_.back());
    size_t i = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin());
    i = std::clamp<size_t>(i, 1, n - 1) - 1;
    const float len = along_[i + 1] - along_[i];
    const float t = len > 1e-4f ? (s - along_[i]) / len : 0.0f;
    return planned_speeds_[i] + (planned_speeds_[i + 1] - planned_speeds_[i]) * t;
}

void AIDriver::fixed_update() {
    if (!car_) return;
    if (loaded_ != path.get() || pts_.empty())
        if (!load_path()) {
            car_->set_inputs(0.0f, 0.0f, 0.0f, true);
            return;
        }
    GameObject& me = game_object();
    const float dt = app().time().fixed_delta_time;
    project(me.position(), seg_, seg_, s_, d_);
    const float v = car_->forward_speed();
    if (!drive || !car_->can_control) {
        car_->set_inputs(0.0f, 0.0f, 0.0f, true);
        stuck_ = off_ = flipped_ = 0.0f;
        planned_ = 0.0f;
        return;
    }
    const int n = static_cast<int>(pts_.size());
    // Once at the end it stays where it stops, even when another car nudges it back. The brake only while it
    // still rolls forward: held at a standstill, the brake would back the car away (automatic reverse).
    const float stop_brake = car_->forward_speed() > 0.3f ? 1.0f : 0.0f;
    if (finished_) {
        car_->set_inputs(0.0f, stop_brake, 0.0f, true);
        planned_ = 0.0f;
        return;
    }
    current_ = std::min(n, seg_ + 1);
    // At the end of an open path, or come to rest close to it behind the cars that got there first (it has
    // arrived as far as it can; left to drive on it would count itself stuck and be put back again and again).
    const float to_end = along_.back() - s_;
    const bool queued = !loaded_->loop && to_end < kQueueZone && std::abs(v) < 0.5f;
    if (to_end <= reach_radius || queued || n == 1) {
        if (loaded_->loop && n > 2) {
            seg_ = 0;
            s_ = 0.0f;
        } else {
            finished_ = true;
            current_ = n;
            planned_ = 0.0f;
            // Stopped at the end and held there: a car that arrives after it must not shove it off the edge.
            car_->set_inputs(0.0f, stop_brake, 0.0f, true);
            if (!held_)
                if (auto* rb = game_object().get_component<Rigidbody>()) rb->set_drag(20.0f);
            held_ = true;
            return;
        }
    }

    float target = speed_at(s_) * pace_factor(v);
    look_at_traffic(dt, v, target);
    planned_ = target;

    // Pure pursuit on a point ahead in the lane.
    glm::vec3 dir;
    const float ahead = std::clamp(v * 0.5f, 6.0f, 18.0f);
    // On its racing line it aims where the line will be at the aim point, not where it is now.
    const float aim_lane = on_line_ ? lane_now_ + racing_offset(s_ + ahead) - racing_offset(s_) : lane_now_;
    // Two statements: within one sum the compiler may read `dir` before point_at has set it.
    const glm::vec3 on_line = point_at(s_ + ahead, &dir);
    const glm::vec3 aim = on_line + right_of(dir) * aim_lane;
    const glm::vec3 local = me.inverse_transform_point(aim);
    float steer;
    if (local.z < 1.0f) {
        steer = local.x >= 0.0f ? 1.0f : -1.0f;  // facing away: turn round at walking pace
        target = std::min(target, 5.0f);
    } else {
        const float ld2 = std::max(1.0f, local.x * local.x + local.z * local.z);
        const float wanted = std::atan(2.0f * kWheelBase * local.x / ld2) * look_ahead;
        steer = std::clamp(wanted / std::max(0.05f, car_->steer_lock_now()), -1.0f, 1.0f);
    }
    const float err = target - v;
    const float throttle = err > 0.0f ? std::clamp(0.3f + 0.4f * err, 0.0f, 1.0f) : 0.0f;
    const float brake = err < -0.8f ? std::clamp(-0.2f * err, 0.0f, 1.0f) : 0.0f;
    car_->set_inputs(throttle, brake, steer, false);
    recover(dt, v);
}

void AIDriver::look_at_traffic(float dt, float v, float& speed_cap) {
    others_age_ += dt;
    if (others_age_ > 1.0f) {  // cars come and go rarely; a second-old list is fresh enough
        others_.clear();
        for (VehicleController* c : app().find_objects_of_type<VehicleController>())
            if (c != car_) others_.push_back(c);
        others_age_ = 0.0f;
    }
    const float limit = std::max(0.0f, half_width_ - kKerb);
    // With a racing line the car keeps a little of its grid lane as its own side of it.
    float home = racing_line > 0.0f ? std::clamp(racing_offset(s_) + 0.25f * lane, -limit, limit) : std::clamp(lane, -limit, limit);
    std::vector<Other> near;
    near.reserve(others_.size());
    for (VehicleController* c : others_) {
        if (!c || !c->game_object().active_in_hierarchy()) continue;
        int seg = seg_;
        float s = 0.0f, d = 0.0f;
        project(c->game_object().position(), seg_, seg, s, d);
        const float ds = s - s_;
        if (ds < -10.0f || ds > 60.0f) continue;
        near.push_back({ds, d, c->forward_speed()});
    }
    drafting_ = false;
    for (const Other& o : near) {
        if (o.ds > 4.0f && o.ds < 25.0f && std::abs(o.dd - d_) < 1.6f) drafting_ = true;
        // With a car close by, it holds its place across the road rather than sweep across to its line.
        if (racing_line > 0.0f && std::abs(o.ds) < 12.0f && std::abs(o.dd - d_) < 5.0f) home = lane_now_;
    }
    // How far ahead a car in a lane matters: the further, the faster we close on it.
    auto horizon = [v](const Other& o) { return 8.0f + std::max(0.0f, v - o.speed) * 3.0f; };
    // A lane is free when nobody in it is ahead within reach and, for a lane we would move into, nobody is
    // alongside or coming up from behind fast enough to be there when we are.
    auto lane_free = [&](float l, bool beside_too) {
        for (const Other& o : near) {
            const float behind = beside_too ? 6.0f + std::max(0.0f, o.speed - v) * 2.5f : 0.0f;
            if (std::abs(o.dd - l) < kCarSpan && o.ds < horizon(o) && o.ds > -behind) return false;
        }
        return true;
    };
    float want = lane_now_;
    on_line_ = false;
    if (lane_free(home, std::abs(home - lane_now_) > 0.5f)) want = home, on_line_ = racing_line > 0.0f;
    else if (!lane_free(lane_now_, false)) {
        // Blocked: pass the nearest car in the way on the free side nearer to us, or follow it.
        const Other* block = nullptr;
        for (const Other& o : near)
            if (std::abs(o.dd - lane_now_) < kCarSpan && o.ds >= 0.0f && o.ds < horizon(o) && (!block || o.ds < block->ds)) block = &o;
        bool found = false;
        float best = 0.0f;
        if (block)
            for (float side : {-1.0f, 1.0f}) {
                const float l = std::clamp(block->dd + side * (kCarSpan + 0.8f), -limit, limit);
                if (std::abs(l - block->dd) < kCarSpan || !lane_free(l, true)) continue;
                if (!found || std::abs(l - lane_now_) < std::abs(best - lane_now_)) best = l, found = true;
            }
        if (found) want = best;
        else if (block) speed_cap = std::min(speed_cap, std::max(0.0f, block->speed + (block->ds - 8.0f) * 0.5f));
    }
    // Never drift into a car alongside; edge away from one that is too close. On its racing line a car
    // sweeps across the road, so it looks further along for a car it could squeeze.
    const float alongside = on_line_ ? 9.0f : 5.0f;
    for (const Other& o : near)
        if (std::abs(o.ds) < alongside && std::abs(o.dd - d_) < kCarSpan + (on_line_ ? 1.2f : 0.4f)) {
            const float towards = o.dd > d_ ? 1.0f : -1.0f;
            if ((want - lane_now_) * towards > 0.0f) want = lane_now_;
            if (std::abs(o.dd - d_) < kCarSpan) want = lane_now_ - towards;
        }
    if (want != home) on_line_ = false;
    want = std::clamp(want, -limit, limit);
    // Along its racing line the car swings across the road as fast as the line asks (it is smooth); a
    // change of lane for traffic is gentler.
    const float step = (on_line_ ? kLineRate : kLaneRate) * dt;
    lane_now_ += std::clamp(want - lane_now_, -step, step);
}

void AIDriver::recover(float dt, float v) {
    const glm::vec3 here = point_at(s_);
    const glm::vec3 pos = game_object().position();
    // Each timer measures one unbroken spell and drops to zero as soon as its condition ends. With
    // recover_after at 3 the car is put back after 3 s stuck, 0.9 s off the road or 1.5 s tipped
    // over, which means tilted by more than about 73 degrees.
    stuck_ = std::abs(v) < 1.0f ? stuck_ + dt : 0.0f;
    off_ = (std::abs(d_) > half_width_ + 2.0f || pos.y < here.y - 3.0f) ? off_ + dt : 0.0f;
    flipped_ = game_object().up().y < 0.3f ? flipped_ + dt : 0.0f;
    if (stuck_ > recover_after) put_back("stuck");
    else if (off_ > recover_after * 0.3f) put_back("off the road");
    else if (flipped_ > recover_after * 0.5f) put_back("upside down");
}

void AIDriver::put_back(const char* why) {
    float s = std::max(0.0f, s_ - 4.0f);
    glm::vec3 dir;
    // Never over a void (a jump's gap, which the path crosses through the air): back along the path to
    // where there is road under the spot.
    if (Physics3D* world = app().find_system<Physics3D>())
        for (int tries = 0; tries < 30 && s > 0.0f; ++tries) {
            RaycastHit hit;
            if (world->raycast(point_at(s) + glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 6.0f, hit)) break;
            s = std::max(0.0f, s - 4.0f);
        }
    const glm::vec3 base = point_at(s, &dir);
    const glm::vec3 right = right_of(dir);
    const float limit = std::max(0.0f, half_width_ - kKerb);
    // The first lane with no car near the spot.
    float chosen = std::clamp(lane, -limit, limit);
    for (float l : {lane, 0.0f, -limit, limit, -0.5f * limit, 0.5f * limit}) {
        const glm::vec3 spot = base + right * std::clamp(l, -limit, limit);
        bool clear = true;
        for (VehicleController* c : others_)
            if (c && glm::length(c->game_object().position() - spot) < 6.0f) clear = false;
        if (clear) {
            chosen = std::clamp(l, -limit, limit);
            break;
        }
    }
    GameObject& me = game_object();
    me.set_position(base + right * chosen + glm::vec3(0.0f, 1.0f, 0.0f));
    me.look_at(me.position() + dir);
    if (auto* rb = me.get_component<Rigidbody>()) {
        rb->set_velocity(dir * 4.0f);
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    seg_ = std::clamp(static_cast<int>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1, 0,
                      std::max(0, static_cast<int>(pts_.size()) - 2));
    s_ = s;
    d_ = chosen;
    lane_now_ = chosen;
    stuck_ = off_ = flipped_ = 0.0f;
    ++recoveries_;
    app().log().log(me.name + ": " + why + ", put back on the path " + std::to_string(static_cast<int>(s)) + " m along");
}

}  // namespace sy
