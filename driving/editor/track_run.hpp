#pragma once
// One drive on a player's track: the track built as a level (TrackLevel, with its finish, fail zones, items
// and moving parts) and a car put at its start, driven by the player's keys and on-screen buttons, or by the
// expert autopilot pressing the same keys. It is the scene's game controller (tag "GameController"): the
// finish and the fail zones report here through GameManager, and the run ends with one outcome. The track
// editor's test drive and the headless proof run of "Verify" (track_verifier.hpp) both drive this way.
//
// Scene file: {"name": "TrackRun", "tag": "GameController", "components": [{"type": "TrackRun",
//              "vehicles": ["Players/Player 0", ...], "chaseCamera": "VehicleCamera"}]}
#include <string>
#include <vector>

#include "core/game_controller_base.hpp"
#include "core/game_enums.hpp"
#include "driving/track/track_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class TrackLevel;

class TrackRun : public GameControllerBase {
public:
    std::vector<Handle<GameObject>> vehicles;  // the car templates, by vehicle index
    Handle<GameObject> chaseCamera;            // optional: a ChaseCamera rig that follows the car
    static constexpr float kStuckSeconds = 20.0f;  // no headway for this long: the run is over

    static void describe(Describe<TrackRun>& d);

    enum class State { Idle, Driving, Finished, Fell, Stuck };
    // Builds the track and puts the car at its start; the car may be driven at once.
    bool Begin(TrackBuild build, int vehicle_index);
    // Takes the car and the track away again.
    void End();

    State state() const { return state_; }
    bool driving() const { return state_ == State::Driving; }
    float seconds() const { return seconds_; }
    // How far along the track the car has come, 0..1, and the piece it was on last.
    float progress() const;
    int piece() const { return piece_; }
    GameObject* car() const { return car_.get(); }
    const TrackLevel* level() const;
    // What a player reads about how the run ended: "Fell off at piece 6" (pieces counted from 1).
    std::string OutcomeText() const;

    void OnLevelCheck(int reasonIndex) override;
    void fixed_update() override;
    void on_destroy() override { End(); }

private:
    void finish(State s);
    Handle<GameObject> track_, car_;
    State state_ = State::Idle;
    float seconds_ = 0.0f;
    float best_ = 0.0f, length_ = 1.0f;
    float best_at_ = 0.0f;  // run time of the last headway
    int index_ = 0, piece_ = 0;
    GameMode saved_mode_ = GameMode::MegaRamp;  // the menus' mode, given back at the end
    bool had_mode_ = false;
};

}  // namespace sy
