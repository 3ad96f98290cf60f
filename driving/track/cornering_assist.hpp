#pragma once
// The cornering assist of the first levels: while the player's car comes at a bend faster than the bend is
// built for, it eases the throttle, and well over that speed adds a touch of brake (a quarter), so a new
// player who holds the gas still makes the turn.
// It reads the driving line of the TrackLevel on its own object: the bends within braking distance ahead and
// their design speed. `strength` 0..1 (the level file's "assist"): how far the gas is let off, 1 = fully off
// while too fast. Made by TrackLevel when the level asks for it.
// With `steer` above 0 it also steers while the player holds neither Left nor Right: along the road ahead, on the
// line the car already keeps across it (kept a little off the edges), with at most `steer` of the keys' lock. A
// hold that turned the car too far, or a train of taps that turned it too little, settles onto the road between
// presses; a car left alone still cannot take a bend that asks for more than that.
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace sy {

struct TrackLinePoint;
class VehicleController;

class CorneringAssist : public Behaviour {
public:
    float strength = 1.0f;
    float margin = 1.0f;  // m/s over the bend's speed before it acts
    float steer = 0.0f;   // 0..1 of the keys' lock it may steer with (the level file's "steerAssist")
    static void describe(Describe<CorneringAssist>& d) {
        d.field("strength", &CorneringAssist::strength).field("margin", &CorneringAssist::margin).field("steer", &CorneringAssist::steer);
    }
    void fixed_update() override;
    void on_disable() override;
    bool easing() const { return easing_; }
    float steering() const { return steering_; }  // -1..1 of the lock it steers with this step

private:
    void steer_along(VehicleController& car, const std::vector<TrackLinePoint>& line, float v);
    int index_ = 0;
    bool easing_ = false;
    float steering_ = 0.0f;
};

}  // namespace sy
