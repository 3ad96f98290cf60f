/*
 * Simulates an analytics SDK with an asynchronous dependency check and an event file. A check
 * starts a worker that sleeps on cv_ until begin_frame finds it due and sets released_; the worker
 * then runs the callback and sets answered_, for which that frame waits. mutex_ guards the three
 * flags the threads share, while in_flight_ and due_ belong to the main thread. Events bypass the
 * worker and are appended directly by the caller.
 */
#include "platform/services/analytics_service.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

struct SandboxSettings {
    int status = 0;
    double seconds = 0.1;
};

SandboxSettings read_sandbox(App& app) {
    SandboxSettings s;
    const std::string path = (std::filesystem::path(app.device().persistent_data_path()) / "analytics_sandbox.json").string();
    std::string text;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || !read_file(path, text)) return s;
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        app.log().warning("Analytics sandbox settings " + path + " are not a JSON object; using the defaults");
        return s;
    }
    if (auto it = doc.find("dependency_status"); it != doc.end() && it->is_number_integer()) s.status = it->get<int>();
    // Each key is judged alone: a negative or non-numeric time keeps 0.1, and 45 becomes 30.
    if (auto it = doc.find("check_seconds"); it != doc.end() && it->is_number() && it->get<double>() >= 0.0)
        s.seconds = std::min(it->get<double>(), 30.0);
    return s;
}

}  // namespace

AnalyticsService::AnalyticsService(App& app) : app_(app) {}

AnalyticsService::~AnalyticsService() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AnalyticsService::check_and_fix_dependencies(std::function<void(int)> done) {
    if (in_flight_) {
        app_.log().warning("Analytics: a dependency check is already running");
        return;
    }
    const SandboxSettings s = read_sandbox(app_);
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (worker_.joinable()) worker_.join();  // the earlier check has answered already
    ++checks_started_;
    {
        std::lock_guard lock(mutex_);
        released_ = false;
        answered_ = false;
    }
    in_flight_ = true;
    due_ = app_.time().unscaled_time + s.seconds;
    worker_ = std::thread([this, status = s.status, done = std::move(done)] {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return released_ || stopping_; });
        if (stopping_) return;
        // The callback runs unlocked; otherwise begin_frame could not take the mutex back after
        // its timeout, and its two-second limit would not hold.
        lock.unlock();
        if (done) done(status);
        lock.lock();
        answered_ = true;
        lock.unlock();
        cv_.notify_all();
    });
}

void AnalyticsService::begin_frame() {
    // The small tolerance absorbs rounding in the sum that made due_, so the check is not put off
    // by a frame.
    if (!in_flight_ || app_.time().unscaled_time + 1e-9 < due_) return;
    // Cleared before the wait, so a timeout is not repeated in the next frame.
    in_flight_ = false;
    std::unique_lock lock(mutex_);
    released_ = true;
    cv_.notify_all();
    // Bounded, so a stuck thread can never hang the game.
    if (!cv_.wait_for(lock, std::chrono::seconds(2), [this] { return answered_; }))
        app_.log().warning("Analytics: the dependency check did not answer in time");
}

std::string AnalyticsService::events_path() const {
    return (std::filesystem::path(app_.device().persistent_data_path()) / "analytics.jsonl").string();
}

void AnalyticsService::log_event(const std::string& name, const std::string& parameter_name,
                                 const std::string& parameter_value) {
    if (!collecting_) return;
    nlohmann::ordered_json line;
    line["time"] = app_.time().realtime_since_startup;
    line["name"] = name;
    line["parameter_name"] = parameter_name;
    line["parameter_value"] = parameter_value;
    // Invalid UTF-8 is replaced instead of throwing, and line breaks inside values are escaped, so
    // an event stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* f = std::fopen(events_path().c_str(), "ab");
    if (!f) {
        // Said once for each kind of failure; a data folder that takes no files is the device's to report.
        const std::error_code why(errno, std::generic_category());
        // insert().second is true only for an error code not seen before.
        if (!app_.device().report_folder_failure(why) && append_warned_.insert(why.value()).second)
            app_.log().warning("Analytics: cannot append to " + events_path() + ": " + why.message());
        return;
    }
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void AnalyticsService::set_user_property(const std::string& name, const std::string& value) {
    if (!collecting_) return;
    app_.log().log("Analytics user property " + name + " = " + value);
}

}  // namespace sy
