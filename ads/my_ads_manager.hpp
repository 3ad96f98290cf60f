#pragma once
// The game's mediation layer over the Admob and VideoNet networks. It lives for the whole run, initialises the
// networks in a timed order that depends on the device's memory, keeps one ad of each kind loaded, shows on
// the network the remote switches put first with a fallback to the other, reloads with bounded retries and
// tells subscribers when a rewarded video or rewarded interstitial has been watched. It also owns the
// standard and adaptive banners and the app-open ad.
//
// Network notifications arrive on the main thread (see AdNetworks); they only set fields, start timed
// sequences or schedule delayed calls. All timed sequences here wait real time.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_callback_list.hpp"
#include "ads/ad_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/admob.hpp"
#include "platform/services/videonet.hpp"

namespace sy {

class MyAdsManager : public Behaviour,
                     public videonet::InitializationListener,
                     public videonet::LoadListener,
                     public videonet::ShowListener {
public:
    static void describe(Describe<MyAdsManager>& d);

    // Class-wide fields.
    struct Statics {
        Handle<MyAdsManager> instance;
        bool isLoadAdmobVideo = false;
        bool isLoadRewardedInterstitial = false;
        bool adsForTwoGb = false;
        bool adsForThreeGb = false;
        bool AdsForAboveThree = false;
    };
    static Statics& statics();
    // The manager of this run; finds one in the loaded scenes when none is stored yet.
    static MyAdsManager* Instance();

    // Subscribers.
    AdCallbackList onRewardedVideoCompleteEvent;
    AdCallbackList onRewardedInterstitialCompleteEvent;
    AdCallbackList onRewardedInterstitialSkippedEvent;
    // A rewarded video was asked for and none came on screen (nothing loaded, or it failed to present), or
    // one was closed before its end. Offers hear that their request is over and become pressable again;
    // subscribers remove themselves, as with the completion list.
    AdCallbackList onRewardedVideoFailedEvent;
    AdCallbackList onRewardedVideoSkippedEvent;

    // Configuration.
    AdType adType = AdType::TestAds;
    AdPriority adPriority = AdPriority::Admob;
    admob::AdPosition bannerPosition = admob::AdPosition::Top;
    std::string appTestID;
    std::string appID;
    std::string admobInterstitalId, admobInterstitalIdLowerDevices;
    std::string admobBannerId, admobBannerIdLowerDevices;
    std::string admobAdaptiveId, admobAdaptiveIdLowerDevices;
    std::string admobRewardedId;
    std::string admobRewardedInterstitalId;
    std::string admobOpenAppAdsId;
    std::string videoNetId;
    std::string videoNetInterstitalId, videoNetRewardedId;
    admob::AdPosition adaptiveBannerPosition = admob::AdPosition::BottomLeft;
    adaptiveBanner _BannerType = adaptiveBanner::Adaptive;

    // The SDK objects.
    std::shared_ptr<admob::InterstitialAd> admobInterstitial;
    std::shared_ptr<admob::BannerView> admobBannerView;
    std::shared_ptr<admob::BannerView> adaptiveBannerView;
    std::shared_ptr<admob::RewardedAd> admobRewardBasedVideo;
    std::shared_ptr<admob::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<admob::AppOpenAd> admobOpenAppAd;

    // State.
    bool isShowingAd = false;
    bool isBannerLoaded = false;
    bool isNativeLoaded = false;
    bool isRewardedInterstitialShown = false;
    bool isShowBannerAfterCallBack = true;
    bool isBannerShowing = false;
    bool isAdaptiveBannerShowing = false;
    Handle<GameObject> blackScreen;
    float constantDelay = 0.2f;
    float adDelay = 0.6f;
    float standardWait = 0.4f;
    int bannerRecheckCounter = 0;
    int interRecheckCounter = 0;
    int adaptiveCount = 0;
    bool isRewardedInterstitialGranted = false;
    int rewardedInterstitialRequestCount = 0;
    int appOpenAdLoadCount = 0;
    int videoNetInterstitialLoadCount = 0;
    int videoNetVideoLoadCount = 0;
    bool isAdmobRewardEarned = false;  // the Admob rewarded video on screen has paid out

    // Pacing of the full-screen ads the player did not ask for. An interstitial shows only once the player
    // has finished a first level, at most one per InterstitialGapSeconds (counted from the last interstitial
    // or app-open ad on screen), and not both on the way into the garage and into the level grid of the same
    // visit; a gap of 0 turns the last two off. A placement held back writes one log line saying why.
    bool CanShowInterstitialNow(PlaceholderName placement);
    void noteInterstitialShown();
    void noteFullScreenAdShown();
    PlaceholderName requestedPlacement = PlaceholderName::OnlyBanner;  // the interstitial asked for last
    double lastFullScreenAdTime = -1.0e9;                               // real time it came on screen
    PlaceholderName lastInterstitialPlacement = PlaceholderName::OnlyBanner;
    int lastInterstitialSceneLoad = -100;                               // the scene load it showed in

    // The app-open ad of the start-up: waiting (it may still come), on screen, or done (shown and closed,
    // or it will not come). A screen whose panels wait for a tap opens them once it is done, and may hold
    // it back when it cannot wait any longer.
    enum class AppOpenState { Waiting, Showing, Done };
    AppOpenState appOpenState = AppOpenState::Waiting;
    bool appOpenHeldBack = false;
    bool IsAppOpenAdPending() const { return appOpenState != AppOpenState::Done; }
    bool IsAppOpenAdShowing() const { return appOpenState == AppOpenState::Showing; }
    void HoldBackAppOpenAd();

    void awake() override;
    void start() override;
    void on_destroy() override;

    // Start-up.
    void SetAdIds();
    void DeviveSetUp();
    void InitializeAds();
    void OnAdmobInitialized();

    // Availability.
    bool isInternetAvailble() const;
    bool isInterstitialAdsLoaded() const;
    bool IsAdmobInterstitialLoaded() const;
    bool IsVideoNetInterstitialAvailable() const;
    bool IsVideoNetRewardedAvailable() const;
    bool IsRewardedVideoesAvailable() const;
    bool IsAdmobRewardedVideoAvailable() const;

    // Interstitials and rewarded videos.
    void ShowInterstitialAds(AdPriority _adPriority);
    void ShowRewardedVideo(AdPriority _adPriority);
    void showOnlyAdmobInterstitial(PlaceholderName SceneId);
    void showOnlyAdmobVideo();
    void RequestAdmobInterstitial();
    void RequestAdmobRewardedVideo();
    void loadVideoNetInterstitial();
    void loadVideoNetRewardedVideo();
    void delayUnload();

    // Banners.
    void ShowAdmobBanner();
    void HideAdmobBanner();
    void RequestAndShowAdmobBanner(admob::AdPosition _adPosition);
    void setBannerBlackScreen();
    void showAdaptiveBanner();
    void hideAdaptiveBanner();
    void RequestAdaptiveBanner();
    void start_UnloadingAds();
    GameObject* adaptiveFrame() const;

    // App-open.
    void LoadOpenAppAd();
    void ShowOpenAppAdIfAvailable();
    bool IsOpenAppAdAvailable() const { return admobOpenAppAd != nullptr; }

    // Rewarded interstitial.
    void RequestAdmobRewardedInterstitial();
    void ShowRewardedInterstitialAd();
    bool isRewardedInterstitialAdReady() const;
    void onRewardedInterstitialCompleteEventDelayed();
    void onRewardedInterstitialSkippedEventDelayed();

    // VideoNet listener.
    void OnInitializationComplete() override;
    void OnInitializationFailed(videonet::InitializationError error, const std::string& message) override;
    void OnVideoNetAdsAdLoaded(const std::string& placement_id) override;
    void OnVideoNetAdsFailedToLoad(const std::string& placement_id, videonet::LoadError error, const std::string& message) override;
    void OnVideoNetAdsShowFailure(const std::string& placement_id, videonet::ShowError error, const std::string& message) override;
    void OnVideoNetAdsShowStart(const std::string& placement_id) override;
    void OnVideoNetAdsShowClick(const std::string& placement_id) override;
    void OnVideoNetAdsShowComplete(const std::string& placement_id, videonet::CompletionState state) override;

    // Timed sequences.
    Routine StartUp();
    Routine RequestAds();
    Routine loadVideoNetAds();
    Routine ShowAdmobInterstitial();
    Routine ShowVideoNetInterstitial();
    Routine ReqtInterstitialDelay();
    Routine ShowAdmobRewardedVideo();
    Routine ShowVideoNetRewardedVideo();
    Routine DelayDestoryAdmobVideo();
    Routine delayReward();
    Routine delayRequestVideos();
    Routine delayRewardFailed();
    Routine delayRewardSkipped();
    Routine ShowBannerRountine();
    Routine hideBannerRountine();
    Routine delayRequestBanner();
    Routine delayRquestAdaptiveOnCallBacks(float time);
    Routine UnloadingAds();
    Routine delayLoadAppOpen();

    // Admob notifications.
    void HandleOnInterstitalLoaded();
    void HandleOnInterstitialFailedToLoad(const admob::AdError& e);
    void HandleOnAdOpened();
    void HandleOnInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleAdmobEarnedReward();
    void HandleAdmobRewardedAdClosed();
    void HandleAdmobRewardedAdFailedToShow();
    void HandleOnAdmobBannerLoaded(const std::string& text);
    void HandleOnAdmobBannerFailedToLoad(const admob::AdError& e);
    // The adaptive banner's.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const admob::AdError& e);
    void HandleAdOpened();
    void HandleAdClosed();
    // The app-open ad's.
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const admob::AdError& e);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent();
    // The rewarded interstitial's.
    void adLoadCallback(std::shared_ptr<admob::RewardedInterstitialAd> ad, const std::optional<admob::AdError>& error);
    void userEarnedRewardCallback();
    void HandleAdFailedToPresent();
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandleRewardedPaidEvent();

    // The banner layer's own strip and frame, published to CoveredAreas as "banner strip" and "adaptive
    // frame" (the banner views publish themselves), and fitted again when the screen changes.
    void publishBannerLayer();
    void unpublishBannerLayer();
    void fitBannerLayer();

private:
    std::array<int, 2> coverSources_{0, 0};
    int coverListener_ = 0;
    template <class L>
    std::weak_ptr<L> as_listener();
    bool is_instance() const;
};

}  // namespace sy
