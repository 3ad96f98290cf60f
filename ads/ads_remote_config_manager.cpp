/*
 * Keeps the ad switches in three places that must agree: the fields the game asks, the preference
 * store that outlives the run, and the remote configuration service. On start it asks for a fetch
 * and shortly afterwards fills the fields from the store, so the game has usable values while the
 * answer is pending. When the answer comes, ApplyConfig overwrites the fields and writes them
 * straight back to the store. Which manager Instance returns is kept in the App's state, claimed
 * in awake.
 */
#include "ads/ads_remote_config_manager.hpp"

#include <algorithm>

#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// Kept in the App's state and not in a static, so the instance belongs to the running App; the
// handle yields null once the manager is gone.
struct RemoteConfigState {
    Handle<AdsRemoteConfigManager> instance;
};

// The attribute records handed to the fetch; they carry no fields.
const nlohmann::json& userAttribute() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}
// Both records are the same empty object, so giving one of them a field would give it to the other
// as well.
const nlohmann::json& appAttribute() { return userAttribute(); }

// One stored switch: its preference key and its value when the key is absent.
struct Stored {
    const char* key;
    int fallback;
};
// The fallbacks decide what a first start sees, not the initial values in the class: BannerShow is
// false in the class but reads as 1, so true, when nothing is stored. The keys are the stored
// format; changing one makes the value saved under the old key unreachable. Some differ from the
// field they serve, as PlayerSelection does for PlayerSelection1.
constexpr Stored _BannerShow{"BannerShow", 1};
constexpr Stored _HideAllAds{"HideAllAds", 0};
constexpr Stored _MainMenu{"MainMenu", 1};
constexpr Stored _LevelSelection{"LevelSelection", 1};
constexpr Stored _PlayerSelection1{"PlayerSelection", 1};
constexpr Stored _LoadingScreen1{"LoadingScreen1", 1};
constexpr Stored _OnPause{"OnPause", 1};
constexpr Stored _OnComplete{"OnComplete", 1};
constexpr Stored _OnFailed{"OnFailed", 1};
constexpr Stored _adaptiveBanner{"AdaptiveBanner", 1};
constexpr Stored _AdPriority{"AdPriority", 1};
constexpr Stored _unlockAllLevelCount{"unlockAllLevelCount", 0};
constexpr Stored _unlockAllPlayerCount{"unlockAllPlayerCount", 0};
constexpr Stored _unlockAllGameCount{"unlockAllGameCount", 0};
constexpr Stored _showRewardedInterstitial{"rewardedInterstitial", 0};
constexpr Stored _appOpenAd{"AppOpenAd", 1};
constexpr Stored _InterstitialGapSeconds{"InterstitialGapSeconds", 60};

int read(const Stored& s) { return App::current().prefs().get_int(s.key, s.fallback); }
// Any value other than 0 reads as true, so a stored 2 counts as switched on.
bool read_bool(const Stored& s) { return AdsRemoteConfigManager::ConvertIntToBool(read(s)); }
void write(const Stored& s, int value) { App::current().prefs().set_int(s.key, value); }
// A bool field picks this overload by exact match and is stored as 1 or 0; the int overload then
// does the writing.
void write(const Stored& s, bool value) { write(s, AdsRemoteConfigManager::ConvertBoolToInt(value)); }

}  // namespace

AdsRemoteConfigManager* AdsRemoteConfigManager::Instance() {
    return App::current().state<RemoteConfigState>().instance.get();
}

// The strings are independent of the members they bind: renaming a member keeps its outside name,
// while changing a string breaks whatever looks it up.
void AdsRemoteConfigManager::describe(Describe<AdsRemoteConfigManager>& d) {
    using M = AdsRemoteConfigManager;
    d.field("BannerShow", &M::BannerShow)
        .field("HideAllAds", &M::HideAllAds)
        .field("MainMenu", &M::MainMenu)
        .field("ModeSelection", &M::ModeSelection)
        .field("LevelSelection", &M::LevelSelection)
        .field("PlayerSelection1", &M::PlayerSelection1)
        .field("PlayerSelection2", &M::PlayerSelection2)
        .field("LoadingScreen1", &M::LoadingScreen1)
        .field("LoadingScreen2", &M::LoadingScreen2)
        .field("Gameplay", &M::Gameplay)
        .field("OnPause", &M::OnPause)
        .field("OnComplete", &M::OnComplete)
        .field("OnFailed", &M::OnFailed)
        .field("onReward", &M::onReward)
        .field("adaptiveBanner", &M::adaptiveBanner)
        .field("MenuToPlayerSelectionLoading", &M::MenuToPlayerSelectionLoading)
        .field("PlayerSelectionToLevelSelectionLoading", &M::PlayerSelectionToLevelSelectionLoading)
        .field("LevelSelectionToCutSceneLoading", &M::LevelSelectionToCutSceneLoading)
        .field("ModeSelectionToLevelSelection", &M::ModeSelectionToLevelSelection)
        .field("CutSceneToGamePlay", &M::CutSceneToGamePlay)
        .field("RewardedInterstitial", &M::RewardedInterstitial)
        .field("appOpenAd", &M::appOpenAd)
        .field("IsAdmobrPriority", &M::IsAdmobrPriority)
        .field("unlockAllLevelCount", &M::unlockAllLevelCount)
        .field("unlockAllPlayerCount", &M::unlockAllPlayerCount)
        .field("unlockAllGameCount", &M::unlockAllGameCount)
        .field("InterstitialGapSeconds", &M::InterstitialGapSeconds)
        .op("InitilizeAndFetch", &M::InitilizeAndFetch)
        .op("UpdateAdsPrefValues", &M::UpdateAdsPrefValues)
        .op("UpdateAdsValuesToLastSaves", &M::UpdateAdsValuesToLastSaves);
}

// The first manager to wake takes the slot. A later one does not replace it and is not destroyed
// either: it still runs its own StartUp, but Instance does not return it.
void AdsRemoteConfigManager::awake() {
    auto& s = app().state<RemoteConfigState>();
    if (!s.instance) s.instance = Handle<AdsRemoteConfigManager>(this);
}

void AdsRemoteConfigManager::start() { start_routine(StartUp()); }

// The fetch goes out after 1 s and the stored values are loaded at about 1.2 s; until then the
// fields hold what the class or the scene gave them. If the answer arrives inside those 0.2 s,
// ApplyConfig has already stored it, so loading the store brings the fetched switches back and
// does not undo them. A later answer simply overwrites the loaded values.
Routine AdsRemoteConfigManager::StartUp() {
    co_await wait_realtime(1.0);
    InitilizeAndFetch();
    co_await wait_realtime(0.2);
    UpdateAdsValuesToLastSaves();
}

void AdsRemoteConfigManager::on_destroy() {
    if (fetch_listener_) {
        // Looks the service up with find_system and checks for null, because at shutdown it may
        // already be gone.
        if (auto* service = app().find_system<RemoteConfigService>()) service->unsubscribe_fetch_completed(fetch_listener_);
        fetch_listener_ = 0;
    }
}

void AdsRemoteConfigManager::InitilizeAndFetch() {
    auto& service = app().system<RemoteConfigService>();
    // A non-zero fetch_listener_ means already subscribed, so calling this again sends another
    // fetch without applying each answer twice.
    if (!fetch_listener_) {
        // The service can outlive this manager, so the callback holds a handle and does nothing
        // once the manager is gone.
        Handle<AdsRemoteConfigManager> self(this);
        fetch_listener_ = service.subscribe_fetch_completed([self](const ConfigResponse& response) {
            if (auto* m = self.get()) m->ApplyConfig(response);
        });
    }
    FetchConfiguration();
}

// Returns before any answer is there; the result reaches the manager through the listener that
// InitilizeAndFetch registers, so a fetch without that subscription changes no field.
void AdsRemoteConfigManager::FetchConfiguration() {
    App::current().system<RemoteConfigService>().fetch_configs(userAttribute(), appAttribute());
}

// Reads the values from the service, not from the response passed in. A key the configuration
// lacks becomes false or 0, unlike a key missing from the store, which takes its Stored fallback:
// without BannerShow the banner is off here but on there. Switches without a line here, such as
// ModeSelection and Gameplay, keep their value.
void AdsRemoteConfigManager::ApplyConfig(const ConfigResponse&) {
    const auto& config = app().system<RemoteConfigService>();
    BannerShow = config.get_bool("BannerShow", false);
    HideAllAds = config.get_bool("HideAllAds", false);
    MainMenu = config.get_bool("MainMenu", false);
    LevelSelection = config.get_bool("LevelSelection", false);
    PlayerSelection1 = config.get_bool("PlayerSelection", false);
    OnPause = config.get_bool("OnPause", false);
    OnComplete = config.get_bool("OnComplete", false);
    OnFailed = config.get_bool("OnFailed", false);
    adaptiveBanner = config.get_bool("AdaptiveBanner", false);
    // The remote key differs from the stored one, which is rewardedInterstitial; the three unlock
    // counts and the network priority differ in the same way.
    RewardedInterstitial = config.get_bool("ShowRewardedInterstitial", false);
    unlockAllLevelCount = config.get_int("AllLevelCount", 0);
    unlockAllPlayerCount = config.get_int("AllPlayerCount", 0);
    unlockAllGameCount = config.get_int("AllGameCount", 0);
    appOpenAd = config.get_bool("AppOpenAd", false);
    IsAdmobrPriority = config.get_bool("IsAdmobPriority", false);
    // The pacing is a policy of the ad networks: a configuration without the key keeps it, and nothing
    // below zero means anything.
    InterstitialGapSeconds = std::max(0, config.get_int("InterstitialGapSeconds", _InterstitialGapSeconds.fallback));
    // Stored at once, so the next start and the unlock count getters, which read the store, see
    // the fetched values.
    UpdateAdsPrefValues();
}

// Writes the fields as they stand now. Called before they have been loaded or fetched, it would
// replace the stored choices with the class's initial values.
void AdsRemoteConfigManager::UpdateAdsPrefValues() {
    write(_BannerShow, BannerShow);
    write(_HideAllAds, HideAllAds);
    write(_MainMenu, MainMenu);
    write(_LevelSelection, LevelSelection);
    write(_PlayerSelection1, PlayerSelection1);
    write(_LoadingScreen1, LoadingScreen1);
    write(_OnPause, OnPause);
    write(_OnComplete, OnComplete);
    write(_OnFailed, OnFailed);
    write(_showRewardedInterstitial, RewardedInterstitial);
    write(_adaptiveBanner, adaptiveBanner);
    write(_unlockAllLevelCount, unlockAllLevelCount);
    write(_unlockAllPlayerCount, unlockAllPlayerCount);
    write(_unlockAllGameCount, unlockAllGameCount);
    write(_appOpenAd, appOpenAd);
    write(_AdPriority, IsAdmobrPriority);
    write(_InterstitialGapSeconds, InterstitialGapSeconds);
    app().prefs().save();  // the next start must find them even if this run ends badly
}

// The reverse of UpdateAdsPrefValues for the switches the game asks through the fields. The unlock
// counts are left out because their getters go to the store directly.
void AdsRemoteConfigManager::UpdateAdsValuesToLastSaves() {
    BannerShow = read_bool(_BannerShow);
    HideAllAds = read_bool(_HideAllAds);
    MainMenu = read_bool(_MainMenu);
    LevelSelection = read_bool(_LevelSelection);
    PlayerSelection1 = read_bool(_PlayerSelection1);
    OnPause = read_bool(_OnPause);
    OnComplete = read_bool(_OnComplete);
    OnFailed = read_bool(_OnFailed);
    adaptiveBanner = read_bool(_adaptiveBanner);
    RewardedInterstitial = read_bool(_showRewardedInterstitial);
    appOpenAd = read_bool(_appOpenAd);
    IsAdmobrPriority = read_bool(_AdPriority);
    // Clamped here as well as in ApplyConfig, since the store may hold a negative number: -10
    // becomes 0, no gap.
    InterstitialGapSeconds = std::max(0, read(_InterstitialGapSeconds));
}

// The three counts come from the store and not from the fields of similar name, so they are right
// even before StartUp has finished; an absent key gives 0.
int AdsRemoteConfigManager::unlockAllLevelVideoCount() const { return read(_unlockAllLevelCount); }
int AdsRemoteConfigManager::unlockAllPlayerVideoCount() const { return read(_unlockAllPlayerCount); }
int AdsRemoteConfigManager::unlockAllGameVideoCount() const { return read(_unlockAllGameCount); }

// Maps a placement to its own switch, so a new placement that should be controllable needs a case
// here as well as a field.
bool AdsRemoteConfigManager::CanShowInterstitialAd(PlaceholderName placementID) const {
    switch (placementID) {
    case PlaceholderName::MainMenu: return MainMenu;
    case PlaceholderName::ModeSelection: return ModeSelection;
    case PlaceholderName::LevelSelection: return LevelSelection;
    case PlaceholderName::PlayerSelection: return PlayerSelection1;
    case PlaceholderName::PlayerSelection2: return PlayerSelection2;
    case PlaceholderName::LoadingScreen1: return LoadingScreen1;
    case PlaceholderName::LoadingScreen2: return LoadingScreen2;
    case PlaceholderName::Gameplay: return Gameplay;
    case PlaceholderName::OnPause: return OnPause;
    case PlaceholderName::OnComplete: return OnComplete;
    case PlaceholderName::OnFailed: return OnFailed;
    case PlaceholderName::onReward: return onReward;
    case PlaceholderName::adaptiveBanner: return adaptiveBanner;
    case PlaceholderName::MenuToPlayerSelectionLoading: return MenuToPlayerSelectionLoading;
    case PlaceholderName::PlayerSelectionToLevelSelectionLoading: return PlayerSelectionToLevelSelectionLoading;
    case PlaceholderName::LevelSelectionToCutSceneLoading: return LevelSelectionToCutSceneLoading;
    case PlaceholderName::CutSceneToGamePlay: return CutSceneToGamePlay;
    case PlaceholderName::ModeSelectionToLevelSelection: return ModeSelectionToLevelSelection;
    // Placements without a switch of their own, such as AppOpenAd or IsAdmob, are not held back
    // here.
    default: return true;
    }
}

// False just for the adaptiveBanner placement while its switch is off; another id gives true
// whatever the switch says. The next two methods follow the same pattern.
bool AdsRemoteConfigManager::isShowAdaptive(PlaceholderName id) const {
    return !(id == PlaceholderName::adaptiveBanner && !adaptiveBanner);
}

bool AdsRemoteConfigManager::isShowAppOpen(PlaceholderName id) const {
    return !(id == PlaceholderName::AppOpenAd && !appOpenAd);
}

// Sets nothing, despite the name. Asked with IsAdmob it returns the priority flag, and false makes
// MyAdsManager put VideoNet first.
bool AdsRemoteConfigManager::SetAdPriority(PlaceholderName id) const {
    return !(id == PlaceholderName::IsAdmob && !IsAdmobrPriority);
}

}  // namespace sy
