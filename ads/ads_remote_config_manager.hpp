#pragma once
// The remote ad switches: per placement whether an interstitial may be shown, whether banners and
// app-open ads run at all, whether all ads are hidden and which network goes first. Fetched values are
// stored in the preferences store, so the next start works with them before (or without) a fetch.
#include "ads/placeholder_name.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/services/remote_config_service.hpp"

namespace sy {

class AdsRemoteConfigManager : public Behaviour {
public:
    // The manager of this run, or nullptr when there is none.
    static AdsRemoteConfigManager* Instance();

    bool BannerShow = false;
    bool HideAllAds = false;
    bool MainMenu = false;
    bool ModeSelection = false;
    bool LevelSelection = false;
    bool PlayerSelection1 = false;
    bool PlayerSelection2 = false;
    bool LoadingScreen1 = false;
    bool LoadingScreen2 = false;
    bool Gameplay = false;
    bool OnPause = false;
    bool OnComplete = false;
    bool OnFailed = false;
    bool onReward = false;
    bool adaptiveBanner = false;
    bool MenuToPlayerSelectionLoading = false;
    bool PlayerSelectionToLevelSelectionLoading = false;
    bool LevelSelectionToCutSceneLoading = false;
    bool ModeSelectionToLevelSelection = false;
    bool CutSceneToGamePlay = false;
    bool RewardedInterstitial = false;
    bool appOpenAd = false;
    bool IsAdmobrPriority = false;
    int unlockAllLevelCount = 0;
    int unlockAllPlayerCount = 0;
    int unlockAllGameCount = 0;
    // Seconds that must pass after one interstitial (or the app-open ad) before the next one shows; 0 lets
    // every placement through. Remote key "InterstitialGapSeconds"; a missing key keeps the 60 s.
    int InterstitialGapSeconds = 60;

    bool CanShowInterstitialAd(PlaceholderName placementID) const;
    bool isShowAdaptive(PlaceholderName id) const;
    bool isShowAppOpen(PlaceholderName id) const;
    bool SetAdPriority(PlaceholderName id) const;
    bool CanShowRewardedInterstitial() const { return RewardedInterstitial; }
    bool IsHideAd() const { return HideAllAds; }
    bool CanShowBannerAd() const { return BannerShow; }
    int unlockAllLevelVideoCount() const;
    int unlockAllPlayerVideoCount() const;
    int unlockAllGameVideoCount() const;

    void InitilizeAndFetch();
    static void FetchConfiguration();
    void ApplyConfig(const ConfigResponse& response);
    void UpdateAdsPrefValues();
    void UpdateAdsValuesToLastSaves();
    static bool ConvertIntToBool(int value) { return value != 0; }
    static int ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    void awake() override;
    void start() override;
    void on_destroy() override;

    static void describe(Describe<AdsRemoteConfigManager>& d);

private:
    Routine StartUp();
    int fetch_listener_ = 0;
};

}  // namespace sy
