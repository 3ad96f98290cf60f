#pragma once
// "Verify": the expert autopilot drives a player's track in a headless App of its own, on a worker thread, as
// fast as the machine allows, while the game goes on. The proof run is the track editor's scene cut down to
// what a drive needs (its physics settings and car templates, the autopilot and a TrackRun), so the car is
// the one a player drives and the keys are the ones a player presses.
//
//   TrackVerifier v;
//   v.Start(draft.Text(), scene_objects, app.options().content_dir);
//   ... each frame: bar.fill = v.Progress(); if (v.Done()) { TrackVerifier::Outcome o = v.Result(); ... }
//
// The outcome is the time from the start to the finish, or where and why the bot did not get there. The
// run gives up after kLimitSeconds of game time. Destroying the verifier stops the run and waits for it.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace sy {

class TrackVerifier {
public:
    static constexpr double kLimitSeconds = 300.0;

    struct Outcome {
        bool finishable = false;
        float seconds = 0.0f;  // of driving, to the finish
        int piece = -1;        // where the car was when the run ended
        std::string reason;    // "Fell off at piece 6", "Got stuck at piece 3", ...
    };

    TrackVerifier() = default;
    TrackVerifier(const TrackVerifier&) = delete;
    TrackVerifier& operator=(const TrackVerifier&) = delete;
    ~TrackVerifier() { Cancel(); }

    // `objects`: the scene objects the run takes over (physics settings, "Players" with the car templates).
    void Start(const std::string& level_text, const nlohmann::json& objects, const std::string& content_dir, int vehicle = 0);
    void Cancel();
    bool Running() const { return thread_.joinable() && !done_; }
    bool Done() const { return done_; }
    float Progress() const { return progress_; }
    Outcome Result();

    // The run itself, on the calling thread (the worker's body; tools and tests call it directly too).
    static Outcome Run(const std::string& level_text, const nlohmann::json& objects, const std::string& content_dir, int vehicle,
                       std::atomic<float>* progress = nullptr, const std::atomic<bool>* cancel = nullptr);

private:
    std::thread thread_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false}, cancel_{false};
    std::mutex mutex_;
    Outcome outcome_;
};

}  // namespace sy
