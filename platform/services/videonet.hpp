#pragma once
// Stand-in for the VideoNet video ads SDK: initialise(game id, test mode, listener), load(placement,
// listener) and show(placement, listener). Listeners are held weakly: a listener that is gone is not called.
// Every notification arrives on the main thread, never inside the call that caused it.
#include <memory>
#include <string>

namespace sy::videonet {

enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION, ALREADY_SHOWING, INTERNAL_ERROR };
enum class CompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* name(InitializationError e);
const char* name(LoadError e);
const char* name(ShowError e);
const char* name(CompletionState s);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnVideoNetAdsAdLoaded(const std::string& placement_id) = 0;
    virtual void OnVideoNetAdsFailedToLoad(const std::string& placement_id, LoadError error, const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnVideoNetAdsShowFailure(const std::string& placement_id, ShowError error, const std::string& message) = 0;
    virtual void OnVideoNetAdsShowStart(const std::string& placement_id) = 0;
    virtual void OnVideoNetAdsShowClick(const std::string& placement_id) = 0;
    virtual void OnVideoNetAdsShowComplete(const std::string& placement_id, CompletionState state) = 0;
};

void Initialize(const std::string& game_id, bool test_mode, std::weak_ptr<InitializationListener> listener);
bool IsInitialized();
void Load(const std::string& placement_id, std::weak_ptr<LoadListener> listener);
// `tag`: the game's name for where the ad shows, for the log; empty: the placement id.
void Show(const std::string& placement_id, std::weak_ptr<ShowListener> listener, const std::string& tag = {});
// Whether a placement holds a loaded ad (the SDK's own answer; the game may ask differently).
bool IsReady(const std::string& placement_id);

}  // namespace sy::videonet
