/*
 * Proves that a track can be finished by having the autopilot drive it in a separate headless App.
 * Run does the whole job on the calling thread: it builds the track, assembles a small scene,
 * steps it at a fixed rate and turns the TrackRun's final state into an Outcome. Start puts Run on
 * a worker thread, which shares two atomics with the owner, one for progress going out and one for
 * cancelling coming in. The outcome itself passes under a mutex, and done_ is raised after it is
 * stored.
 */
#include "driving/editor/track_verifier.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "driving/editor/track_run.hpp"
#include "driving/track/track_builder.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// The registrations a drive needs: the engine's, the shared game's and the driving game's.
void register_core_types(TypeRegistry& types);
void register_driving_types(TypeRegistry& types);

TrackVerifier::Outcome TrackVerifier::Run(const std::string& level_text, const nlohmann::json& objects, const std::string& content_dir,
                                          int vehicle, std::atomic<float>* progress, const std::atomic<bool>* cancel) {
    Outcome out;
    TrackBuild build;
    std::string error;
    if (!build_track_text(level_text, "track", build, error)) {
        out.reason = error;
        return out;
    }
    // A scratch data folder: the proof run must not read or write the player's files.
    namespace fs = std::filesystem;
    // Process, thread and clock all go into the name, so runs going on at the same time do not
    // share a folder.
    const fs::path data = fs::temp_directory_path() / ("stuntyard-verify-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "-" +
                                                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::error_code ec;
    fs::create_directories(data, ec);
    {
        AppOptions o;
        o.headless = true;
        o.data_dir = data.string();
        o.content_dir = content_dir;
        o.log_to_stderr = std::getenv("SY_VERIFY_LOG") != nullptr;  // the proof run's own log, for a developer
        o.seed = 1;
        App app(o);
        register_platform_types(app.types());
        register_core_types(app.types());
        register_driving_types(app.types());
        nlohmann::json doc = {{"objects", objects}};
        doc["objects"].push_back({{"name", "Autopilot"}, {"components", {{{"type", "Autopilot"}, {"drive", true}}}}});
        // Paths follow the order of the children under "Players", so `vehicle` means the same
        // position in both lists. Without such an object the list stays empty and Begin returns
        // false.
        std::vector<nlohmann::json> cars;
        if (objects.is_array())
            for (const auto& o2 : objects)
                if (o2.value("name", "") == "Players" && o2.contains("children"))
                    for (const auto& c : o2["children"]) cars.push_back("Players/" + c.value("name", std::string()));
        doc["objects"].push_back({{"name", "TrackRun"}, {"tag", "GameController"}, {"components", {{{"type", "TrackRun"}, {"vehicles", cars}}}}});
        if (!app.scenes().load_json_now(doc, "TrackProof")) {
            out.reason = "the proof run could not start: " + app.scenes().last_error();
        } else {
            app.step_frame();
            TrackRun* run = app.find_object_of_type<TrackRun>();
            if (!run || !run->Begin(std::move(build), vehicle)) {
                out.reason = "the proof run could not start";
            } else {
                const double dt = 1.0 / 60.0;
                // 300 s at 60 steps a second is about 18000 steps. Cancelling is looked at before
                // each one, so it waits for one step at most.
                for (double t = 0.0; t < kLimitSeconds && run->driving(); t += dt) {
                    if (cancel && *cancel) break;
                    app.step(dt);
                    if (progress) *progress = run->progress();
                }
                out.piece = run->piece();
                // The run's state is asked before the cancel flag: a finish reached in the same
                // step as a cancel still counts as finished.
                if (run->state() == TrackRun::State::Finished) {
                    out.finishable = true;
                    out.seconds = run->seconds();
                } else if (run->driving()) {
                    out.reason = cancel && *cancel ? "Stopped" : "Ran out of time at piece " + std::to_string(run->piece() + 1);
                } else {
                    out.reason = run->OutcomeText();
                }
            }
        }
    }
    // Done after the block above has closed, so the App is gone before its data folder is. A
    // failed removal lands in ec and leaves the outcome as it is.
    fs::remove_all(data, ec);
    return out;
}

void TrackVerifier::Start(const std::string& level_text, const nlohmann::json& objects, const std::string& content_dir, int vehicle) {
    // The old worker has to be joined before the flags are reset: clearing cancel_ earlier would
    // let it run on, and assigning over a joinable std::thread ends the program.
    Cancel();
    cancel_ = false;
    done_ = false;
    progress_ = 0.0f;
    // Text, objects and folder are captured by value, so the caller's own may go away while the
    // worker runs. `this` stays valid because the destructor joins.
    thread_ = std::thread([this, level_text, objects, content_dir, vehicle] {
        Outcome o = Run(level_text, objects, content_dir, vehicle, &progress_, &cancel_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outcome_ = std::move(o);
        }
        // Raised last, so whoever sees Done() finds this run's outcome and not the one before it.
        done_ = true;
    });
}

// Blocks until the worker has left Run. With no worker it just sets the flag, which Start clears
// again.
void TrackVerifier::Cancel() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

TrackVerifier::Outcome TrackVerifier::Result() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outcome_;
}

}  // namespace sy
