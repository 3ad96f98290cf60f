#pragma once
// Records every driving run, and plays one back. The level controller puts one on its object at every
// start. While recording, it keeps what reaches the player's car in each physics step from "GO!" on (the
// controls after the steering filter and the assists, and the boost), rounded to what the file keeps so
// the live car drives on exactly the values a replay hands back; it ends a few seconds after the finish.
// The last run is kept for "Watch replay" (and written as Replays/last.replay in the data folder), and
// a run that set a new best time is kept beside it as the track's best run (Replays/TIME_TRIAL-3.replay),
// which the time trial's ghost drives.
//
// Playing, the level starts as a retry does (no cut-scene, the short countdown); at "GO!" the car is put
// in the recorded start state and then takes its controls from the recording, whatever the keys say. The
// outcome of a replay grants, times and saves nothing.
#include <optional>
#include <string>

#include "driving/replay/replay_file.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class VehicleController;
class VehicleNitro;

class RunRecorder : public Behaviour {
public:
    static void describe(Describe<RunRecorder>& d) { (void)d; }
    // Steps recorded after the finish, so a replay shows the car running out past the line.
    static constexpr int kTailSteps = 150;

    void start() override;
    void update() override;
    void late_update() override;
    void on_destroy() override;

    bool playing() const { return playing_; }
    bool driving() const { return start_count_ >= 0; }  // "GO!" has come and the car is recorded or replayed
    int steps_done() const;                                // physics steps since "GO!"
    const Replay& replay() const { return run_; }
    bool replay_over() const { return over_; }
    // The car's position right after the finish step (recorded or replayed), for comparing runs.
    std::optional<glm::vec3> finish_position() const { return finish_position_; }
    std::optional<glm::quat> finish_rotation() const { return finish_rotation_; }
    // A replay's own poses, taken as the recording takes them, for telling where a replay went another way.
    const std::vector<ReplayPose>& replayed_poses() const { return replayed_poses_; }

    // From the level controller when the level ends; `new_best` when the run set the track's best time.
    void on_outcome(bool won, bool new_best);
    // From "Reset car": the player put the car back.
    void on_reset();
    // Stores the recording now, without waiting for the rest of the run-out after the finish.
    void keep_now() { finish_recording(); }

    // The recorder of the scene being played, if any.
    static RunRecorder* Of(App& app);
    // Whether the scene being played is a replay.
    static bool Playing(App& app);
    // Plays `replay` at the next start of a driving scene: sets the mode, level, vehicle and environment the
    // run was driven with and returns the scene to load. `label` names it in the log; with `quit_at_end`
    // the App quits when the replay is over (the --replay flag).
    static std::string Prepare(App& app, const Replay& replay, const std::string& label, bool quit_at_end);
    // The last run of this App, when one was recorded.
    static const Replay* LastRun(App& app);

    static std::string LastRunPath();
    static std::string BestRunPath(GameMode mode, int level);
    // Ghost cars in time trial, on unless the player switched them off ("GHOSTS" in the preferences).
    static bool GhostsOn(App& app);
    static void SetGhostsOn(App& app, bool on);

private:
    void attach();
    void control_step(VehicleController& car, DriveControls& c);
    void nitro_step(bool& nos);
    void begin(VehicleController& car);
    void finish_recording();
    void end_replay();

    bool playing_ = false;
    bool quit_at_end_ = false;
    std::string label_;
    Replay run_;
    Handle<VehicleController> car_;
    Handle<VehicleNitro> nitro_;
    long long start_count_ = -1;   // the App's physics step count at "GO!"
    long long nitro_count_ = -1;   // the step count the boost was last seen in
    bool nitro_now_ = false;
    bool finished_ = false;        // the level has ended
    bool new_best_ = false;
    bool kept_ = false;            // the recording has been stored
    bool over_ = false;            // a replay has run out of steps
    size_t next_reset_ = 0;
    int ended_at_ = -1;            // the step the level ended in
    int restore_vehicle_ = -1;     // the vehicle choice a replay replaced
    std::optional<glm::vec3> finish_position_;
    std::optional<glm::quat> finish_rotation_;
    std::vector<ReplayPose> replayed_poses_;
};

}  // namespace sy
