#pragma once
// Stand-in for the remote configuration service. A fetch is answered about half a second of real game
// time later with the values of "remote_config.json" in the data folder when present, otherwise with the
// shipped defaults (content/config/remote_config.json). The file is read on a worker thread; the
// fetch-completed notification is delivered on the main thread at the start of the frame in which the
// answer is due (that frame waits for the worker if it has not finished, so headless runs see it at the
// same moment of game time on every machine). Offline, a fetch never completes.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/engine_system.hpp"

namespace sy {

class App;

enum class ConfigRequestStatus { None, Failed, Success, Pending };
enum class ConfigOrigin { Default, Cached, Remote };

struct ConfigResponse {
    ConfigRequestStatus requestStatus = ConfigRequestStatus::None;
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

class RemoteConfigService : public EngineSystem {
public:
    using Listener = std::function<void(const ConfigResponse&)>;

    explicit RemoteConfigService(App& app);
    ~RemoteConfigService() override;

    int subscribe_fetch_completed(Listener listener);
    void unsubscribe_fetch_completed(int id);
    // Asks for the app configuration; the two attribute records are passed along as the real service
    // would, and carry nothing here.
    void fetch_configs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes);

    // Typed reads of the app configuration last fetched, with a default for a missing or mistyped key.
    bool get_bool(const std::string& key, bool fallback = false) const;
    int get_int(const std::string& key, int fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    bool has_key(const std::string& key) const { return config_.contains(key); }

    int fetches_requested() const { return fetches_requested_; }
    int fetches_completed() const { return fetches_completed_; }

    void begin_frame() override;

    // Seconds of real game time between a fetch and its answer.
    double latency = 0.5;

private:
    struct Arrived {
        bool ok = false;
        nlohmann::json config;
        std::string problem;
    };
    struct Pending {
        double due = 0.0;
        bool arrived = false;
        Arrived result;
    };
    App& app_;
    nlohmann::json config_ = nlohmann::json::object();
    std::map<int, Listener> listeners_;
    int next_listener_ = 1;
    std::mutex mutex_;  // guards pending_ against the workers
    std::condition_variable arrived_cv_;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::vector<std::thread> workers_;
    int fetches_requested_ = 0;
    int fetches_completed_ = 0;
};

}  // namespace sy
