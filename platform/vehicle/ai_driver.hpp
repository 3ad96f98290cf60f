#pragma once
// A computer driver on a waypoint path. It follows the path in its own lane (a lateral offset, by default
// where its car stands when it starts, so a grid start does not squeeze everybody onto one line), drives
// the speed the path allows — the path's own speed limits, the corner speed its curvature and the
// driver's grip give, and braking in time for both — swings out to pass a slower car ahead and keeps off
// a car alongside, and puts itself back on the path when it has been stuck, thrown off the road or left
// on its roof for a while. `skill` scales how much of that speed it dares (1 = all of it).
// Racing: with `racingLine` it takes the bends on a racing line (in from the outside, the apex on the
// inside, out again) instead of keeping its lane; `draft` is the extra speed it finds in the slipstream
// of a car close ahead; `catchUp` is the mild rule that keeps a field together: up to that share faster
// while the player is well ahead, and up to two and a half times as much slower while it is well ahead of the player.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

class VehicleController;

class AIDriver : public Behaviour {
public:
    static void describe(Describe<AIDriver>& d) {
        d.field("path", &AIDriver::path)
            .field("targetSpeed", &AIDriver::target_speed)
            .field("reachRadius", &AIDriver::reach_radius)
            .field("lookAhead", &AIDriver::look_ahead)
            .field("drive", &AIDriver::drive)
            .field("skill", &AIDriver::skill)
            .field("cornerGrip", &AIDriver::corner_grip)
            .field("brakeDecel", &AIDriver::brake_decel)
            .field("lane", &AIDriver::lane)
            .field("laneFromStart", &AIDriver::lane_from_start)
            .field("recoverAfter", &AIDriver::recover_after)
            .field("racingLine", &AIDriver::racing_line)
            .field("draft", &AIDriver::draft)
            .field("catchUp", &AIDriver::catch_up);
    }
    Handle<WaypointPath> path;  // found in the scene when not set
    float target_speed = 90.0f;  // km/h, the most it ever drives
    float reach_radius = 8.0f;   // the end of an open path counts as reached this close
    float look_ahead = 1.0f;     // steering gain
    bool drive = true;           // off: the car stands with its brakes on
    float skill = 1.0f;          // share of the path's speeds it drives, 0..1
    float corner_grip = 6.0f;    // m/s² of sideways acceleration it takes a corner with (before skill)
    float brake_decel = 6.0f;    // m/s² it plans its braking with
    float lane = 0.0f;           // metres right of the path it keeps to when the road ahead is clear
    bool lane_from_start = true; // take `lane` from where the car stands on the path when it starts
    float recover_after = 3.0f;  // seconds stuck (or off the road, or upside down) before it is put back
    float racing_line = 0.0f;    // 0..1: how much of the road's width its line through a bend uses
    float draft = 0.0f;          // share of extra speed right behind another car, 0..0.1
    float catch_up = 0.0f;       // share of speed the gap to the player adds (or half again takes), 0..0.15

    int current_waypoint() const { return current_; }
    bool finished() const { return finished_; }
    // Metres along the path from its first point, and the car's offset to the right of it, at the last step.
    float progress() const { return s_; }
    float lateral() const { return d_; }
    float lane_now() const { return lane_now_; }
    int recoveries() const { return recoveries_; }
    float planned_speed() const { return planned_; }  // m/s, what it aims for now
    // Metres right of the path its racing line runs at `s` metres along (0 without a racing line).
    float racing_offset(float s) const;

    void start() override;
    void fixed_update() override;

private:
    struct Other {
        float ds, dd, speed;
    };
    bool load_path();
    void plan_speeds();
    void plan_line();
    float pace_factor(float v);
    // Nearest point of the path to `p` searched around segment `hint`: segment, metres along, metres right.
    void project(const glm::vec3& p, int hint, int& seg, float& s, float& d) const;
    glm::vec3 point_at(float s, glm::vec3* dir = nullptr) const;
    float speed_at(float s) const;
    void look_at_traffic(float dt, float v, float& speed_cap);
    void recover(float dt, float v);
    void put_back(const char* why);

    VehicleController* car_ = nullptr;
    WaypointPath* loaded_ = nullptr;
    std::vector<glm::vec3> pts_;
    std::vector<float> along_;    // metres from the first point to each point
    std::vector<float> planned_speeds_;  // m/s at each point after corner and braking limits
    std::vector<float> line_offsets_;    // the racing line, metres right of the path every 2 m along it
    float half_width_ = 4.5f;
    std::vector<VehicleController*> others_;
    float others_age_ = 1e9f;
    int seg_ = 0;
    int current_ = 0;
    bool finished_ = false;
    bool held_ = false;
    bool placed_ = false;
    float s_ = 0.0f, d_ = 0.0f;
    float lane_now_ = 0.0f;
    float stuck_ = 0.0f, off_ = 0.0f, flipped_ = 0.0f;
    int recoveries_ = 0;
    float planned_ = 0.0f;
    int player_seg_ = 0;
    bool drafting_ = false;
    bool on_line_ = false;  // the road ahead is clear and it drives its racing line
};

}  // namespace sy
