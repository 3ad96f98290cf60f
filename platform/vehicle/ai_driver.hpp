#pragma once
// A computer driver: steers its car towards the next waypoint of a path and keeps to a target speed.
#include "platform/scene/behaviour.hpp"

namespace sy {

class VehicleController;
class WaypointPath;

class AIDriver : public Behaviour {
public:
    static void describe(Describe<AIDriver>& d) {
        d.field("path", &AIDriver::path)
            .field("targetSpeed", &AIDriver::target_speed)
            .field("reachRadius", &AIDriver::reach_radius)
            .field("lookAhead", &AIDriver::look_ahead)
            .field("drive", &AIDriver::drive);
    }
    Handle<WaypointPath> path;  // found in the scene when not set
    float target_speed = 90.0f;  // km/h
    float reach_radius = 8.0f;
    float look_ahead = 1.0f;     // steering gain
    bool drive = true;           // off: the car stands with its brakes on
    int current_waypoint() const { return current_; }
    bool finished() const { return finished_; }

    void start() override;
    void fixed_update() override;

private:
    VehicleController* car_ = nullptr;
    int current_ = 0;
    bool finished_ = false;
};

}  // namespace sy
