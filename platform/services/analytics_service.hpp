#pragma once
// Stand-in for the analytics service. Its dependency check runs on a thread of its own and reports a
// status (0: available) from that thread; once collection is on, logged events are appended to
// "analytics.jsonl" in the data folder, one JSON object per line: {"time", "name", "parameter_name",
// "parameter_value"}.
//
// The check's latency counts the game's real time, and the frame in which it falls due waits for the
// thread's answer, so a headless run (frames as fast as the machine allows) becomes ready at the same
// moment of game time on every machine.
//
// "analytics_sandbox.json" in the data folder can change the check: {"dependency_status": 2,
// "check_seconds": 0.1}. A missing or unreadable sandbox file means status 0 after 0.1 s.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/scene/engine_system.hpp"

namespace sy {

class App;

class AnalyticsService : public EngineSystem {
public:
    explicit AnalyticsService(App& app);
    ~AnalyticsService() override;

    // Starts the check; `done(status)` is called once on the service's own thread. A check already
    // running is not started again (its result still goes to its own callback).
    void check_and_fix_dependencies(std::function<void(int status)> done);
    // Safe from any thread.
    void set_collection_enabled(bool on) { collecting_ = on; }
    bool collection_enabled() const { return collecting_; }

    // Main thread. Dropped while collection is off.
    void log_event(const std::string& name, const std::string& parameter_name, const std::string& parameter_value);
    void set_user_property(const std::string& name, const std::string& value);

    std::string events_path() const;
    int checks_started() const { return checks_started_; }

    void begin_frame() override;

private:
    App& app_;
    std::atomic<bool> collecting_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stopping_ = false;
    bool released_ = false;   // the check's time has come
    bool answered_ = false;   // the thread has called back
    bool in_flight_ = false;  // main thread only
    double due_ = 0.0;
    int checks_started_ = 0;
    std::set<int> append_warned_;  // kinds of append failure reported (main thread only)
};

}  // namespace sy
