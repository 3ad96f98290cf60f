/*
 * Records the player's run step by step, or plays a recorded one back through the same hooks;
 * start() settles which, by whether Prepare() left a replay in the session state that survives a
 * scene change. late_update() waits until the car may be driven and calls begin(), which fixes
 * start_count_ and puts the cars in their start state. From then on control_step() and
 * nitro_step() write or read the record at the current step count minus start_count_. A recording
 * ends in finish_recording(), a replay in end_replay(), which compares the two finishes.
 */
#include "driving/replay/run_recorder.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "driving/car/vehicle_nitro.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/ghost_car.hpp"
#include "driving/replay/replay_viewer.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

namespace {

// What lives from one scene to the next: the replay to play at the next start and the last run recorded.
struct ReplaySession {
    // Filled by Prepare() and emptied by the next recorder's start(), so it holds a value only
    // between the two.
    std::optional<Replay> pending;
    std::string label;
    bool quit_at_end = false;
    // The vehicle the player had chosen before the replay changed it; -1 when there is none to put
    // back.
    int restore_vehicle = -1;
    std::optional<Replay> last;
};

ReplaySession& session(App& app) { return app.state<ReplaySession>(); }

std::string replays_folder() {
    return (std::filesystem::path(App::current().device().persistent_data_path()) / "Replays").string();
}

}  // namespace

std::string RunRecorder::LastRunPath() { return (std::filesystem::path(replays_folder()) / "last.replay").string(); }

// A slash in the track key would be read as a folder, so it becomes a hyphen and the key stays a
// single file name.
std::string RunRecorder::BestRunPath(GameMode mode, int level) {
    std::string key = BestTimes::TrackKey(mode, level);
    std::replace(key.begin(), key.end(), '/', '-');
    return (std::filesystem::path(replays_folder()) / (key + ".replay")).string();
}

bool RunRecorder::GhostsOn(App& app) { return app.prefs().get_int("GHOSTS", 1) != 0; }
void RunRecorder::SetGhostsOn(App& app, bool on) { app.prefs().set_int("GHOSTS", on ? 1 : 0); }

RunRecorder* RunRecorder::Of(App& app) { return app.find_object_of_type<RunRecorder>(); }

// Already true between Prepare() and the start of the next scene, when no recorder is playing yet.
bool RunRecorder::Playing(App& app) {
    if (session(app).pending) return true;
    const RunRecorder* r = Of(app);
    return r && r->playing_;
}

// The pointer leads into the session's own copy, whose contents change when the next recording is
// kept.
const Replay* RunRecorder::LastRun(App& app) {
    const auto& last = session(app).last;
    return last ? &*last : nullptr;
}

// Sets the game up for the replay's mode, level, vehicle and environment before the scene starts.
// When called from a replay, it moves that recorder's vehicle to the session and leaves -1 behind,
// so the old recorder's on_destroy() does not overwrite the vehicle chosen here.
std::string RunRecorder::Prepare(App& app, const Replay& replay, const std::string& label, bool quit_at_end) {
    ReplaySession& s = session(app);
    GameManager& gm = GameManager::Instance();
    // From a replay the choice to put back is the one that replay keeps.
    if (RunRecorder* r = Of(app); r && r->playing_ && r->restore_vehicle_ >= 0) s.restore_vehicle = std::exchange(r->restore_vehicle_, -1);
    // Read before CurrentPlayer is overwritten below. If the player had vehicle 2 and the replay
    // uses 5, 2 is kept; on a second viewing CurrentPlayer is already 5, but the 2 handed over
    // above stays.
    if (s.restore_vehicle < 0) s.restore_vehicle = gm.CurrentPlayer;
    // A copy, since the replay passed in may belong to a recorder that goes away with its scene.
    s.pending = replay;
    s.label = label;
    s.quit_at_end = quit_at_end;
    gm.currentGameMode = replay.mode;
    gm.CurrentLevel = replay.level;
    gm.CurrentPlayer = replay.vehicle;
    gm.currentSelectedEnvironment = replay.environment;
    if (replay.mode == GameMode::Parking) gm.changeEnvironment = false;
    return replay.mode == GameMode::Parking ? "ParkingMode" : "GamePlay";
}

void RunRecorder::start() {
    ReplaySession& s = session(app());
    if (!s.pending) return;
    playing_ = true;
    run_ = std::move(*s.pending);
    // Moving the value out does not empty the optional. Without the reset the next normal run
    // would start as a replay too.
    s.pending.reset();
    label_ = s.label;
    quit_at_end_ = s.quit_at_end;
    restore_vehicle_ = std::exchange(s.restore_vehicle, -1);
    app().log().log("Replay of " + label_ + ": " + BestTimes::TrackKey(run_.mode, run_.level) + ", vehicle " + std::to_string(run_.vehicle) +
                    ", " + std::to_string(run_.steps.size()) + " steps");
    // Only a headless replay that quits by itself goes without the controls.
    if (!app().options().headless || !quit_at_end_) game_object().add_component<ReplayViewer>();
}

int RunRecorder::steps_done() const {
    return start_count_ < 0 ? 0 : static_cast<int>(app().time().fixed_step_count - start_count_);
}

// Called every frame because the active player can appear late or change. For the car already
// hooked it returns at once; for a new one it first clears the hooks on the old car, so two cars
// never feed one recording.
void RunRecorder::attach() {
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    if (!car || car == car_.get()) return;
    if (VehicleController* old = car_.get()) old->control_hook = nullptr;
    if (VehicleNitro* old = nitro_.get()) old->nos_hook = nullptr;
    car_ = Handle<VehicleController>(car);
    Handle<RunRecorder> self(this);
    car->control_hook = [self](VehicleController& v, DriveControls& c) {
        if (RunRecorder* r = self.get()) r->control_step(v, c);
    };
    if (auto* n = car->game_object().get_component<VehicleNitro>()) {
        nitro_ = Handle<VehicleNitro>(n);
        n->nos_hook = [self](bool& nos) {
            if (RunRecorder* r = self.get()) r->nitro_step(nos);
        };
    }
}

// Shared by run and replay. A recording first captures the cars' states and a replay already has
// them; then both write them into the bodies.
void RunRecorder::begin(VehicleController& car) {
    start_count_ = app().time().fixed_step_count;
    auto* rb = car.game_object().get_component<Rigidbody>();
    if (!playing_) {
        GameManager& gm = GameManager::Instance();
        auto* gc = game_object().get_component<Vela_GameController>();
        run_.mode = gm.currentGameMode;
        run_.level = gc ? gc->currentLevel : std::max(1, gm.CurrentLevel);
        run_.vehicle = gc ? gc->spawned_vehicle() : gm.CurrentPlayer;
        run_.environment = gm.currentSelectedEnvironment;
        run_.stepSeconds = app().time().fixed_delta_time;
        run_.start = {car.game_object().position(), car.game_object().rotation(), rb ? rb->velocity() : glm::vec3(0.0f),
                      rb ? rb->angular_velocity() : glm::vec3(0.0f)};
    } else if (std::abs(run_.stepSeconds - app().time().fixed_delta_time) > 1e-6f) {
        app().log().warning("Replay of " + label_ + ": recorded with " + std::to_string(run_.stepSeconds) + " s steps, played with " +
                            std::to_string(app().time().fixed_delta_time) + " s; it may go another way");
    }
    // The computer cars too: they have stood on the grid for as long as the start took, which a replay's
    // start does not repeat to the step.
    std::vector<Rigidbody*> others;
    // Computer cars are matched by their place in this list and not by any name, so the replay
    // relies on the search giving them in the same order.
    for (AIDriver* ai : app().find_objects_of_type<AIDriver>()) {
        if (auto* b = ai->game_object().get_component<Rigidbody>()) others.push_back(b);
        // Released here with the player, not on the next frame's update (a step or two later, by how the
        // frames fell), so they leave the grid in the same step in the run and in its replay.
        if (auto* v = ai->game_object().get_component<VehicleController>(); v && car.can_control) v->SetCanControl(true);
    }
    if (!playing_) {
        run_.others.clear();
        for (Rigidbody* b : others) run_.others.push_back({b->game_object().position(), b->game_object().rotation(), b->velocity(), b->angular_velocity()});
    } else if (others.size() != run_.others.size()) {
        app().log().warning("Replay of " + label_ + ": recorded with " + std::to_string(run_.others.size()) + " computer cars, this level has " +
                            std::to_string(others.size()) + "; it may go another way");
    }
    // The run and its replay start from the same state through the same calls, so they agree to the bit.
    auto put = [](Rigidbody& b, const ReplayStart& s) {
        b.teleport(s.position, s.rotation);
        b.set_velocity(s.velocity);
        b.set_angular_velocity(s.spin);
    };
    if (rb) put(*rb, run_.start);
    // Stops at the shorter list: with three cars recorded and four in the level, the fourth stays
    // where it stands.
    for (size_t k = 0; k < others.size() && k < run_.others.size(); ++k) put(*others[k], run_.others[k]);
    if (!playing_ && run_.mode == GameMode::TIME_TRIAL && GhostsOn(app())) GhostCar::Race(app(), run_.mode, run_.level);
}

// "GO!" comes in a timed sequence, after the frame's updates; here, after them, no physics step has run
// since, so the run starts at the next step, from the same state for every car in the recording and in
// its replay, whichever order the cars take their steps in.
void RunRecorder::late_update() {
    // Lets begin() run once per recorder, and not after the level has already been decided.
    if (start_count_ >= 0 || kept_ || GameManager::Instance().GameStatus) return;
    attach();
    VehicleController* car = car_.get();
    if (car && car->can_control) begin(*car);
}

void RunRecorder::control_step(VehicleController& car, DriveControls& c) {
    (void)car;
    // Before "GO!" the player's controls pass through untouched and nothing is recorded.
    if (start_count_ < 0) return;
    const long long now = app().time().fixed_step_count;
    const size_t i = static_cast<size_t>(now - start_count_);
    if (playing_) {
        if (i % Replay::kPoseEvery == 0) replayed_poses_.push_back({car.game_object().position(), car.game_object().rotation()});
        // Past the end of the recording the car rolls to a stop.
        c = i < run_.steps.size() ? run_.steps[i].controls() : DriveControls{0.0f, 0.0f, 0.0f, true, false};
        return;
    }
    if (kept_) return;
    // The boost is taken only if nitro_step() already ran in this same step. If it runs later, it
    // corrects this record itself, so either order gives the same result.
    const ReplayStep s = ReplayStep::from(c, nitro_count_ == now && nitro_now_);
    c = s.controls();
    if (i % Replay::kPoseEvery == 0) run_.poses.push_back({car.game_object().position(), car.game_object().rotation()});
    run_.steps.push_back(s);
    // At the step limit the recording is closed and saved; later steps return at the kept_ test
    // and the player drives on unrecorded.
    if (run_.steps.size() >= static_cast<size_t>(Replay::kMostSteps)) finish_recording();
}

void RunRecorder::nitro_step(bool& nos) {
    const long long now = app().time().fixed_step_count;
    if (playing_) {
        if (start_count_ < 0) return;
        const size_t i = static_cast<size_t>(now - start_count_);
        // Replaces the live boost altogether, and switches it off past the end of the recording.
        nos = i < run_.steps.size() && run_.steps[i].nitro();
        return;
    }
    // Stored with its step number, so control_step() cannot mistake a boost from an earlier step
    // for the current one.
    nitro_now_ = nos;
    nitro_count_ = now;
    // The car's controls of this step came first: the boost joins their record.
    if (start_count_ >= 0 && !kept_ && !run_.steps.empty() && now == start_count_ + static_cast<long long>(run_.steps.size()) - 1) {
        ReplayStep& s = run_.steps.back();
        // Sets or clears only the nitro bit: buttons 3 becomes 7 with the boost on, and 7 becomes
        // 3 with it off.
        s.buttons = static_cast<std::uint8_t>(nos ? s.buttons | ReplayStep::kNitro : s.buttons & ~ReplayStep::kNitro);
    }
}

// Only the first outcome after "GO!" counts. A loss also sets finished_, so the recording still
// closes after its tail, but finishStep stays -1.
void RunRecorder::on_outcome(bool won, bool new_best) {
    if (finished_ || start_count_ < 0) return;
    finished_ = true;
    ended_at_ = steps_done();
    new_best_ = new_best;
    // steps_done() can already equal the number of records, one past the last index: with 3000
    // records, 3000 is brought down to 2999.
    if (won && !playing_) run_.finishStep = std::min(ended_at_, static_cast<int>(run_.steps.size()) - 1);
    if (VehicleController* car = car_.get()) {
        finish_position_ = car->game_object().position();
        finish_rotation_ = car->game_object().rotation();
    }
}

void RunRecorder::on_reset() {
    if (playing_ || start_count_ < 0 || kept_) return;
    // The size is the index of the step still to come. After 600 recorded steps, 600 is stored,
    // and update() repeats the reset once the replay has done 600 steps.
    run_.resets.push_back(static_cast<int>(run_.steps.size()));
}

void RunRecorder::update() {
    attach();
    if (start_count_ < 0) return;
    if (playing_) {
        // "Reset car" as the player pressed it, between the same two steps.
        while (next_reset_ < run_.resets.size() && run_.resets[next_reset_] <= steps_done()) {
            ++next_reset_;
            if (auto* gc = game_object().get_component<Vela_GameController>()) gc->ResetPlayerCar();
        }
        if (!over_ && steps_done() >= static_cast<int>(run_.steps.size())) end_replay();
        return;
    }
    // Recording goes on for kTailSteps after the outcome, so the replay does not break off at the
    // finish itself.
    if (finished_ && !kept_ && steps_done() > ended_at_ + kTailSteps) finish_recording();
}

// Reached from update(), from the step limit and from on_destroy(). Whichever comes first keeps
// the run, and kept_ turns the later calls into no-ops.
void RunRecorder::finish_recording() {
    if (kept_ || playing_ || start_count_ < 0 || run_.steps.empty()) return;
    kept_ = true;
    if (run_.finishStep >= static_cast<int>(run_.steps.size())) run_.finishStep = static_cast<int>(run_.steps.size()) - 1;
    // Stored in the session before anything goes to disk, so a failed write does not lose it.
    session(app()).last = run_;
    const std::string bytes_note = std::to_string(run_.encode().size()) + " bytes";
    const std::string last = LastRunPath();
    if (run_.write(last)) app().log().log("Run recorded: " + std::to_string(run_.steps.size()) + " steps, " + bytes_note + " --> " + last);
    else app().log().warning("Could not write the replay " + last + "; Watch replay still plays it in this session");
    // The best run is a second, separate file, written only for a finished run that set a new
    // best; other runs leave the earlier one in place.
    if (new_best_ && run_.finishStep >= 0) {
        const std::string best = BestRunPath(run_.mode, run_.level);
        if (!run_.write(best)) app().log().warning("Could not write the best run " + best + "; the track has no ghost until the next best");
    }
}

void RunRecorder::end_replay() {
    over_ = true;
    char time[64];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(run_.finish_seconds()));
    std::string line = "Replay of " + label_ + " over: ";
    if (run_.finishStep < 0) line += "the recorded run did not finish";
    else line += "the recorded run finished in step " + std::to_string(run_.finishStep) + " (" + time + " s)";
    // finish_position_ is set only if there was a car at the outcome; without one the replay
    // counts as not finished.
    const int replayed = finished_ && finish_position_ ? ended_at_ : -1;
    // For a recording without a finish, any end but "Complete" counts as a match, since a failed
    // replay has a step number too while the recording has -1.
    const bool same = replayed == run_.finishStep || (run_.finishStep < 0 && GameManager::Instance().GameStatus != "Complete");
    if (replayed >= 0) line += ", the replay in step " + std::to_string(replayed);
    if (same) app().log().log(line);
    else app().log().warning(line + "; the replay went another way (another build, or the level changed)");
    if (quit_at_end_) app().quit();
}

// The hooks come off first, as the car may still exist after this object. A replay then puts the
// player's vehicle back, unless Prepare() has already taken it over. A recording is closed here,
// so a run left halfway is kept as well.
void RunRecorder::on_destroy() {
    if (VehicleController* car = car_.get()) car->control_hook = nullptr;
    if (VehicleNitro* n = nitro_.get()) n->nos_hook = nullptr;
    if (playing_) {
        if (restore_vehicle_ >= 0) GameManager::Instance().CurrentPlayer = restore_vehicle_;
        return;
    }
    finish_recording();
}

}  // namespace sy
