#pragma once
// The simulated ad networks behind the Admob and VideoNet stand-ins: their settings (content/config/ads.json,
// overridden by "ad_sandbox.json" in the data folder), a seeded fill generator, the queue that delivers every
// network notification on the main thread, and the full-screen overlay of a shown ad.
//
// Latency counts real game time (the App clock's unscaled time), so a headless run with fixed frames sees the
// same notifications on the same frames every time. A notification is never delivered inside the call that
// caused it: the earliest is the next frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/engine_system.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class App;
class GameObject;
class AdOverlay;

struct AdFormatSettings {
    double latency = 1.0;                          // seconds of real game time from load to its answer
    double fill = 1.0;                             // chance that a load succeeds, 0..1
    std::string failure_code = "NO_FILL";          // error of a failed load
    double show_failure = 0.0;                     // chance that a show fails to present, 0..1
    std::string show_failure_code = "INTERNAL_ERROR";
    double duration = 5.0;                         // how long the ad plays before it can pay out
};

struct AdNetworkSettings {
    double init_latency = 0.5;
    std::string init_failure;                      // non-empty: initialisation fails with this error
    std::map<std::string, AdFormatSettings> formats;
};

// What a full-screen show asks of the overlay. The callbacks run on the main thread.
struct AdPresentation {
    std::string network;                           // "Admob", "VideoNet"
    std::string format;                            // "Interstitial", "Rewarded", ...
    std::string placement;                         // the game's name for where it shows; else the unit id
    double duration = 5.0;
    bool rewarded = false;                         // pays out only when watched to the end
    std::function<void()> on_presented;
    std::function<void()> on_watched;              // the countdown reached its end
    std::function<void(bool watched)> on_closed;   // the player closed the ad
    std::function<void()> on_clicked;              // the player tapped the ad itself (not its close button)
};

class AdNetworks : public EngineSystem {
public:
    explicit AdNetworks(App& app);
    ~AdNetworks() override;
    int order() const override { return -50; }
    void begin_frame() override;

    App& app() { return app_; }
    const AdNetworkSettings& network(const std::string& name) const;
    const AdFormatSettings& format(const std::string& network, const std::string& format) const;
    // An ad unit id from the "test" or "live" set of the configuration; empty when absent.
    std::string unit_id(const std::string& set, const std::string& key) const;
    const nlohmann::json& id_set(const std::string& set) const;

    // Draws from the seeded generator: true with probability p.
    bool chance(double p);
    bool online() const;

    // Runs fn on the main thread once `delay` seconds of real game time have passed (at the earliest on
    // the next frame).
    void post(double delay, std::function<void()> fn);
    size_t pending() const { return queue_.size(); }

    // Full-screen ads: one at a time. False when another ad is on screen. Each one put on screen writes
    // "Ad shown: <format>, <network>, <placement>" to the debug log, so a run's ads can be counted.
    bool present(AdPresentation p);
    bool presenting() const;
    AdOverlay* overlay() const;

    // Network readiness, set by the stand-ins' initialisation.
    bool admob_initialising = false;
    bool admob_ready = false;
    bool videonet_initialising = false;
    bool videonet_ready = false;
    bool videonet_test_mode = false;
    enum class PlacementState { Empty, Loading, Loaded };
    std::map<std::string, PlacementState> videonet_placements;
    // Device pixels per density-independent pixel.
    float density() const;

    // What happened, for tests and the debug log: "Admob interstitial load <unit>", "... loaded", ...
    void record(const std::string& line);
    const std::vector<std::string>& history() const { return history_; }
    int count(const std::string& prefix) const;

private:
    void load_settings();
    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    App& app_;
    std::map<std::string, AdNetworkSettings> networks_;
    nlohmann::json ids_ = nlohmann::json::object();
    std::mt19937_64 rng_;
    std::vector<Pending> queue_;
    std::uint64_t next_seq_ = 0;
    long long frame_posted_ = -1;
    Handle<GameObject> overlay_;
    std::vector<std::string> history_;
};

}  // namespace sy
