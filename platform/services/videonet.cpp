/*
 * Acts out a video ads network on top of the app's AdNetworks system, which holds the shared
 * state: the ready and initialising flags and one state per placement. Each request settles its
 * outcome at once from settings, connection and state, then posts the change and the listener call
 * to run later. The calls depend on each other in order: Load fails until an Initialize has been
 * delivered, and Show fails until a Load has. Show uses up the loaded ad and hands AdNetworks an
 * AdPresentation, whose callbacks report start, click and close to the listener.
 */
#include "platform/services/videonet.hpp"

#include <algorithm>
#include <cctype>

#include "platform/scene/app.hpp"
#include "platform/services/ad_networks.hpp"

namespace sy::videonet {

namespace {

AdNetworks& networks() { return App::current().system<AdNetworks>(); }

// The format comes from the id alone: "Level_REWARD_2" is rewarded, while an id without "reward",
// even an empty one, is interstitial. Load and Show both ask here, so they read the same format
// settings for a placement.
std::string format_of(const std::string& placement) {
    std::string low = placement;
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return low.find("reward") != std::string::npos ? "rewarded" : "interstitial";
}

// Failure codes stay strings until delivery because some come from settings. A code not listed
// here reaches the listener as NO_FILL, while the log keeps the original text.
LoadError load_error_from(const std::string& code) {
    if (code == "INITIALIZE_FAILED") return LoadError::INITIALIZE_FAILED;
    if (code == "INTERNAL_ERROR") return LoadError::INTERNAL_ERROR;
    if (code == "INVALID_ARGUMENT") return LoadError::INVALID_ARGUMENT;
    if (code == "TIMEOUT") return LoadError::TIMEOUT;
    return LoadError::NO_FILL;
}

// Unlike load codes, an unlisted show code becomes INTERNAL_ERROR.
ShowError show_error_from(const std::string& code) {
    if (code == "NOT_INITIALIZED") return ShowError::NOT_INITIALIZED;
    if (code == "NOT_READY") return ShowError::NOT_READY;
    if (code == "VIDEO_PLAYER_ERROR") return ShowError::VIDEO_PLAYER_ERROR;
    if (code == "INVALID_ARGUMENT") return ShowError::INVALID_ARGUMENT;
    if (code == "NO_CONNECTION") return ShowError::NO_CONNECTION;
    if (code == "ALREADY_SHOWING") return ShowError::ALREADY_SHOWING;
    return ShowError::INTERNAL_ERROR;
}

InitializationError init_error_from(const std::string& code) {
    if (code == "INVALID_ARGUMENT") return InitializationError::INVALID_ARGUMENT;
    if (code == "AD_BLOCKER_DETECTED") return InitializationError::AD_BLOCKER_DETECTED;
    return InitializationError::INTERNAL_ERROR;
}

}  // namespace

// The switch has no default, so a compiler can warn about an enumerator without a case. The return
// after it covers values outside the enum; the other overloads follow the same pattern.
const char* name(InitializationError e) {
    switch (e) {
    case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case InitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
    }
    return "INTERNAL_ERROR";
}

const char* name(LoadError e) {
    switch (e) {
    case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
    case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case LoadError::NO_FILL: return "NO_FILL";
    case LoadError::TIMEOUT: return "TIMEOUT";
    }
    return "INTERNAL_ERROR";
}

const char* name(ShowError e) {
    switch (e) {
    case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case ShowError::NOT_READY: return "NOT_READY";
    case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
    case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case ShowError::NO_CONNECTION: return "NO_CONNECTION";
    case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case ShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

const char* name(CompletionState s) {
    switch (s) {
    case CompletionState::SKIPPED: return "SKIPPED";
    case CompletionState::COMPLETED: return "COMPLETED";
    case CompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

void Initialize(const std::string& game_id, bool test_mode, std::weak_ptr<InitializationListener> listener) {
    AdNetworks& n = networks();
    n.record("VideoNet initialise " + game_id + (test_mode ? " test" : " live"));
    // After a failed attempt both flags are false, so a later call passes this line and tries
    // again.
    if (n.videonet_ready || n.videonet_initialising) return;
    n.videonet_test_mode = test_mode;
    const AdNetworkSettings& s = n.network("VideoNet");
    std::string failure = s.init_failure;
    std::string message;
    // A failure set in the settings wins over both checks, and an empty game id wins over a
    // missing connection.
    if (failure.empty() && game_id.empty()) {
        failure = "INVALID_ARGUMENT";
        message = "Game id is empty";
    } else if (failure.empty() && !n.online()) {
        failure = "INTERNAL_ERROR";
        message = "No connection";
    } else if (!failure.empty()) {
        message = "Initialization failed";
    }
    // The outcome is already fixed here, before the latency has passed. Losing the connection in
    // the meantime does not change it.
    n.videonet_initialising = failure.empty();
    // Everything is captured by value because the callback outlives this call's arguments and
    // locals.
    n.post(s.init_latency, [listener, failure, message] {
        AdNetworks& nets = networks();
        auto l = listener.lock();
        if (failure.empty()) {
            // The flags change even if the listener is gone, and before it is told, so it can call
            // Load from inside OnInitializationComplete.
            nets.videonet_ready = true;
            nets.videonet_initialising = false;
            nets.record("VideoNet initialised");
            if (l) l->OnInitializationComplete();
        } else {
            nets.record("VideoNet initialisation failed " + failure);
            if (l) l->OnInitializationFailed(init_error_from(failure), message);
        }
    });
}

bool IsInitialized() { return networks().videonet_ready; }

void Load(const std::string& placement_id, std::weak_ptr<LoadListener> listener) {
    AdNetworks& n = networks();
    n.record("VideoNet load " + placement_id);
    const AdFormatSettings& f = n.format("VideoNet", format_of(placement_id));
    std::string failure;
    std::string message;
    // The index operator adds an entry for a placement seen for the first time, even when the load
    // then fails.
    auto& state = n.videonet_placements[placement_id];
    if (!n.videonet_ready) {
        failure = "INITIALIZE_FAILED";
        message = "VideoNet is not initialized";
    } else if (placement_id.empty()) {
        failure = "INVALID_ARGUMENT";
        message = "Placement id is empty";
    } else if (!n.online()) {
        failure = "INTERNAL_ERROR";
        message = "No connection";
    }
    // The chance call stands first in the condition, so it runs on every load. A failure found
    // earlier still keeps its own code and message.
    if (!n.chance(f.fill) && failure.empty()) {
        failure = f.failure_code;
        message = "No fill for placement " + placement_id;
    }
    // A placement that already holds an ad stays Loaded during a reload, so IsReady remains true
    // and the ad can still be shown.
    if (failure.empty() && state != AdNetworks::PlacementState::Loaded) state = AdNetworks::PlacementState::Loading;
    n.post(f.latency, [listener, placement_id, failure, message] {
        AdNetworks& nets = networks();
        auto& st = nets.videonet_placements[placement_id];
        auto l = listener.lock();
        if (failure.empty()) {
            // Set before the listener is called, so it can show the ad straight from its callback.
            st = AdNetworks::PlacementState::Loaded;
            nets.record("VideoNet loaded " + placement_id);
            if (l) l->OnVideoNetAdsAdLoaded(placement_id);
        } else {
            // Only a placement still marked Loading is emptied. A failed reload leaves an earlier
            // loaded ad in place.
            if (st == AdNetworks::PlacementState::Loading) st = AdNetworks::PlacementState::Empty;
            nets.record("VideoNet failed " + failure + " " + placement_id);
            if (l) l->OnVideoNetAdsFailedToLoad(placement_id, load_error_from(failure), message);
        }
    });
}

bool IsReady(const std::string& placement_id) {
    auto& m = networks().videonet_placements;
    // Looking up with find keeps a mere question from adding an entry to the map.
    auto it = m.find(placement_id);
    return it != m.end() && it->second == AdNetworks::PlacementState::Loaded;
}

void Show(const std::string& placement_id, std::weak_ptr<ShowListener> listener, const std::string& tag) {
    AdNetworks& n = networks();
    n.record("VideoNet show request " + placement_id);
    const std::string format = format_of(placement_id);
    const AdFormatSettings& f = n.format("VideoNet", format);
    // The reference to n is used only while Show is running. The posted callback takes copies
    // instead, and the zero delay still sends the failure through the same queue as other results.
    auto fail = [&n, listener, placement_id](const std::string& code, const std::string& message) {
        n.record("VideoNet show failed " + code + " " + placement_id);
        n.post(0.0, [listener, placement_id, code, message] {
            if (auto l = listener.lock()) l->OnVideoNetAdsShowFailure(placement_id, show_error_from(code), message);
        });
    };
    // The first failed check decides the error, and none of these three uses up a loaded ad.
    if (!n.videonet_ready) return fail("NOT_INITIALIZED", "VideoNet is not initialized");
    if (n.presenting()) return fail("ALREADY_SHOWING", "Another ad is being shown");
    if (!IsReady(placement_id)) return fail("NOT_READY", "Placement " + placement_id + " is not ready");
    n.videonet_placements[placement_id] = AdNetworks::PlacementState::Empty;  // a load is shown once
    // The placement has been emptied by now, so a playback failure costs the ad too and a new Load
    // is needed.
    if (n.chance(f.show_failure)) return fail(f.show_failure_code, "The video could not be played");
    AdPresentation p;
    p.network = "VideoNet";
    p.format = format == "rewarded" ? "Rewarded" : "Interstitial";
    p.placement = tag.empty() ? placement_id : tag;
    p.duration = f.duration;
    p.rewarded = format == "rewarded";
    p.on_presented = [listener, placement_id] {
        if (auto l = listener.lock()) l->OnVideoNetAdsShowStart(placement_id);
    };
    p.on_clicked = [listener, placement_id] {
        if (auto l = listener.lock()) l->OnVideoNetAdsShowClick(placement_id);
    };
    // A close before the ad was watched is reported as SKIPPED. UNKNOWN is not sent from here.
    p.on_closed = [listener, placement_id](bool watched) {
        if (auto l = listener.lock())
            l->OnVideoNetAdsShowComplete(placement_id, watched ? CompletionState::COMPLETED : CompletionState::SKIPPED);
    };
    n.present(std::move(p));
}

}  // namespace sy::videonet
