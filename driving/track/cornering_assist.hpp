#pragma once
// The cornering assist of the first levels: while the player's car comes at a bend faster than the bend is
// built for, it eases the throttle, and well over that speed adds a touch of brake (a quarter), so a new
// player who holds the gas still makes the turn.
// It reads the driving line of the TrackLevel on its own object: the bends within braking distance ahead and
// their design speed. `strength` 0..1 (the level file's "assist"): how far the gas is let off, 1 = fully off
// while too fast. Made by TrackLevel when the level asks for it.
#include "platform/scene/behaviour.hpp"

namespace sy {

class CorneringAssist : public Behaviour {
public:
    float strength = 1.0f;
    float margin = 1.0f;  // m/s over the bend's speed before it acts
    static void describe(Describe<CorneringAssist>& d) {
        d.field("strength", &CorneringAssist::strength).field("margin", &CorneringAssist::margin);
    }
    void fixed_update() override;
    void on_disable() override;
    bool easing() const { return easing_; }

private:
    int index_ = 0;
    bool easing_ = false;
};

}  // namespace sy
