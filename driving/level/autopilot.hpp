#pragma once
// The autopilot: drives the player's car along the level's driving line through the real input path — it
// presses and releases the arrow keys and Space (nitro) as platform key events, exactly as a player's
// keyboard does — from the loading screen through the countdown to the finish. It steers by pure pursuit
// on the line, holds each piece's target speed (the jump speed on a run-up) and lets go in the air. On a
// moving platform it holds the handbrake until the deck has stopped; before swinging hammers it picks a
// speed that meets the swing while the head is out of the way, or waits short of it; so too at a timed
// gap, whose deck must lie across the void while the car is on it.
//
// Off unless `drive` is set: by a test, or for a demo by a file "autopilot.json" in the data folder
// ({"drive": true, "nextLevel": true} also presses the completion dialog's next button, so it plays on
// through the levels; in the other modes it presses the Next of whichever completion dialog is up). Stats for tests: max_lateral_error(), airborne_time().
#include <set>
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"
#include "driving/track/track_level.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

class TrackLevel;
class VehicleController;

class Autopilot : public Behaviour {
public:
    bool drive = false;
    bool nextLevel = false;
    std::string nextButton = "Canvas/Dialogs/MegaRampComplete/Card/Buttons/Next";
    static void describe(Describe<Autopilot>& d) {
        d.field("drive", &Autopilot::drive).field("nextLevel", &Autopilot::nextLevel).field("nextButton", &Autopilot::nextButton);
    }
    void awake() override;
    void update() override;

    float max_lateral_error() const { return max_lateral_; }
    int line_index() const { return index_; }

    // The fastest speed up to `cruise` at which the car crosses the swinging hammers' paths while the heads
    // are out of the way, and the timed gaps while their decks lie across; 0 when none is safe yet (the
    // car then waits short of them). Only what lies within `view` metres ahead counts; `misjudge` scales
    // the driver's reckoning of its own arrival (1: exact).
    static float timed_speed(const TrackLevel& level, float distance, float v, float cruise, float misjudge = 1.0f, float view = 60.0f);

private:
    void want(const std::set<std::string>& keys);
    void press_next();
    TrackLevel* track();
    std::set<std::string> held_;
    int index_ = 0;
    float max_lateral_ = 0.0f;
    float next_press_at_ = -1.0f;
    double last_air_ = -10.0;
    float offset_ = 0.0f;  // metres right of the line, to keep clear of other cars in a race
    Handle<TrackLevel> track_;
    std::vector<Handle<VehicleController>> cars_;
    double cars_at_ = -10.0;
};

}  // namespace sy
