/*
 * Runs the game's ads on two networks, AdMob and VideoNet, from one manager that survives scene
 * loads. awake settles which manager that is and fills in the unit ids; StartUp then sorts the
 * device by memory, initialises AdMob, and its callback starts RequestAds, which loads the formats
 * one after another and brings up VideoNet on larger devices. A show request hides the banner,
 * waits briefly and hands over to a network. The network's callbacks restore the banner, load a
 * replacement and tell the reward subscribers whether the video was completed, skipped or failed.
 * Much of this runs in delayed routines, so state is checked again after waits.
 */
#include "ads/my_ads_manager.hpp"

#include "ads/ad_context.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/services/ad_networks.hpp"

namespace sy {

namespace {
// One request without options, built once and shared by the loads below.
const admob::AdRequest kEmptyRequest = admob::AdRequest::Builder().Build();
}

// The delayed invoke calls in this class name their target by string, so operations such as
// loadVideoNetInterstitial, RequestAdmobInterstitial and delayUnload must stay registered under
// exactly these names.
void MyAdsManager::describe(Describe<MyAdsManager>& d) {
    d.field("adType", &MyAdsManager::adType)
        .field("adPriority", &MyAdsManager::adPriority)
        .field("bannerPosition", &MyAdsManager::bannerPosition)
        .field("appTestID", &MyAdsManager::appTestID)
        .field("appID", &MyAdsManager::appID)
        .field("admobInterstitalId", &MyAdsManager::admobInterstitalId)
        .field("admobInterstitalIdLowerDevices", &MyAdsManager::admobInterstitalIdLowerDevices)
        .field("admobBannerId", &MyAdsManager::admobBannerId)
        .field("admobBannerIdLowerDevices", &MyAdsManager::admobBannerIdLowerDevices)
        .field("admobAdaptiveId", &MyAdsManager::admobAdaptiveId)
        .field("admobAdaptiveIdLowerDevices", &MyAdsManager::admobAdaptiveIdLowerDevices)
        .field("admobRewardedId", &MyAdsManager::admobRewardedId)
        .field("admobRewardedInterstitalId", &MyAdsManager::admobRewardedInterstitalId)
        .field("admobOpenAppAdsId", &MyAdsManager::admobOpenAppAdsId)
        .field("videoNetId", &MyAdsManager::videoNetId)
        .field("videoNetInterstitalId", &MyAdsManager::videoNetInterstitalId)
        .field("videoNetRewardedId", &MyAdsManager::videoNetRewardedId)
        .field("adaptiveBannerPosition", &MyAdsManager::adaptiveBannerPosition)
        .field("_BannerType", &MyAdsManager::_BannerType)
        .field("isShowBannerAfterCallBack", &MyAdsManager::isShowBannerAfterCallBack)
        .field("constantDelay", &MyAdsManager::constantDelay)
        .field("adDelay", &MyAdsManager::adDelay)
        .field("standardWait", &MyAdsManager::standardWait)
        .op("ShowAdmobBanner", &MyAdsManager::ShowAdmobBanner)
        .op("HideAdmobBanner", &MyAdsManager::HideAdmobBanner)
        .op("showAdaptiveBanner", &MyAdsManager::showAdaptiveBanner)
        .op("hideAdaptiveBanner", &MyAdsManager::hideAdaptiveBanner)
        .op("RequestAdaptiveBanner", &MyAdsManager::RequestAdaptiveBanner)
        .op("setBannerBlackScreen", &MyAdsManager::setBannerBlackScreen)
        .op("start_UnloadingAds", &MyAdsManager::start_UnloadingAds)
        .op("RequestAdmobInterstitial", &MyAdsManager::RequestAdmobInterstitial)
        .op("RequestAdmobRewardedVideo", &MyAdsManager::RequestAdmobRewardedVideo)
        .op("loadVideoNetInterstitial", &MyAdsManager::loadVideoNetInterstitial)
        .op("loadVideoNetRewardedVideo", &MyAdsManager::loadVideoNetRewardedVideo)
        .op("delayUnload", &MyAdsManager::delayUnload)
        .op("showOnlyAdmobVideo", &MyAdsManager::showOnlyAdmobVideo)
        .op("LoadOpenAppAd", &MyAdsManager::LoadOpenAppAd)
        .op("ShowOpenAppAdIfAvailable", &MyAdsManager::ShowOpenAppAdIfAvailable)
        .op("RequestAdmobRewardedInterstitial", &MyAdsManager::RequestAdmobRewardedInterstitial)
        .op("ShowRewardedInterstitialAd", &MyAdsManager::ShowRewardedInterstitialAd)
        .op("onRewardedInterstitialCompleteEventDelayed", &MyAdsManager::onRewardedInterstitialCompleteEventDelayed)
        .op("onRewardedInterstitialSkippedEventDelayed", &MyAdsManager::onRewardedInterstitialSkippedEventDelayed);
}

// The instance and the memory flags live in the App's state, not in a component, so they outlast a
// single manager.
MyAdsManager::Statics& MyAdsManager::statics() { return App::current().state<Statics>(); }

// Returns the known manager or searches for one, which makes it usable before that manager's awake
// has run. A manager found this way is recorded at once, so its awake sees itself as the instance
// and does not destroy itself. Callers must expect null when there is none.
MyAdsManager* MyAdsManager::Instance() {
    Statics& s = statics();
    if (MyAdsManager* m = s.instance.get()) return m;
    MyAdsManager* found = App::current().find_object_of_type<MyAdsManager>(true);
    if (found) {
        s.instance = Handle<MyAdsManager>(found);
        // The root is what gets kept across scene loads, because the manager may sit below other
        // objects.
        GameObject* root = found->game_object().root();
        App::current().dont_destroy_on_load(root);
    }
    return found;
}

bool MyAdsManager::is_instance() const { return statics().instance.get() == this; }

// The shared pointer built here uses the component's own ownership count but points at its
// listener base. Returned as a weak pointer, it does not keep the manager alive: a network holding
// it finds it expired once the component is gone.
template <class L>
std::weak_ptr<L> MyAdsManager::as_listener() {
    // Shares ownership with the component, so the network never calls a manager that is gone.
    return std::shared_ptr<L>(shared_from_this(), static_cast<L*>(this));
}

// ---- creation and start-up -------------------------------------------------------------------------

void MyAdsManager::awake() {
    Statics& s = statics();
    if (!s.instance.get()) {
        s.instance = Handle<MyAdsManager>(this);
        app().dont_destroy_on_load(game_object().root());
        publishBannerLayer();
    } else if (!is_instance()) {
        // A second manager, for example from a scene that is loaded again, removes its whole game
        // object. start checks is_instance too, so it never initialises the networks a second
        // time.
        app().destroy(&game_object());
    }
    // Done in awake so that the ids are in place before StartUp leads to the first request.
    SetAdIds();
}

// Test ads overwrite whatever AdMob ids the scene carries, while live ads keep the scene's ids and
// fill just the empty ones.
void MyAdsManager::SetAdIds() {
    auto& nets = app().system<AdNetworks>();
    if (adType == AdType::TestAds) {
        const std::string set = "test";
        appTestID = nets.unit_id(set, "appID");
        appID = appTestID;
        admobInterstitalId = nets.unit_id(set, "admobInterstitalId");
        admobBannerId = nets.unit_id(set, "admobBannerId");
        admobAdaptiveId = nets.unit_id(set, "admobAdaptiveId");
        admobRewardedId = nets.unit_id(set, "admobRewardedId");
        admobRewardedInterstitalId = nets.unit_id(set, "admobRewardedInterstitalId");
        admobOpenAppAdsId = nets.unit_id(set, "admobOpenAppAdsId");
    } else {
        // Live units the scene leaves empty come from the live set of the configuration.
        const std::string set = "live";
        auto live = [&nets, &set](std::string& field, const char* key) {
            if (field.empty()) field = nets.unit_id(set, key);
        };
        if (appTestID.empty()) appTestID = nets.unit_id("test", "appID");
        live(appID, "appID");
        live(admobInterstitalId, "admobInterstitalId");
        live(admobInterstitalIdLowerDevices, "admobInterstitalIdLowerDevices");
        live(admobBannerId, "admobBannerId");
        live(admobBannerIdLowerDevices, "admobBannerIdLowerDevices");
        live(admobAdaptiveId, "admobAdaptiveId");
        live(admobAdaptiveIdLowerDevices, "admobAdaptiveIdLowerDevices");
        live(admobRewardedId, "admobRewardedId");
        live(admobRewardedInterstitalId, "admobRewardedInterstitalId");
        live(admobOpenAppAdsId, "admobOpenAppAdsId");
        // Has to follow the live() calls, which may be what fills the LowerDevices ids. 2048 MB
        // still takes the lower set and 2049 MB the normal one; the rewarded and app-open units
        // have no lower variant.
        if (app().device().system_memory_mb() <= 2048) {
            admobInterstitalId = admobInterstitalIdLowerDevices;
            admobBannerId = admobBannerIdLowerDevices;
            admobAdaptiveId = admobAdaptiveIdLowerDevices;
        }
    }
    // The VideoNet ids are the configured ones in both sets; a scene that leaves them empty takes the
    // live configuration.
    auto fill = [&nets](std::string& field, const char* key) {
        if (field.empty()) field = nets.unit_id("live", key);
    };
    // VideoNet tells test from live by the flag that RequestAds passes to Initialize, not by these
    // ids.
    fill(videoNetId, "videoNetId");
    fill(videoNetInterstitalId, "videoNetInterstitalId");
    fill(videoNetRewardedId, "videoNetRewardedId");
}

void MyAdsManager::start() {
    if (!is_instance()) return;
    start_routine(StartUp());
}

void MyAdsManager::on_destroy() {
    unpublishBannerLayer();
    // Any of these can be null, since each format is loaded at its own moment or not at all on
    // small devices.
    for (auto* ad : std::initializer_list<admob::FullScreenAd*>{admobInterstitial.get(), admobRewardBasedVideo.get(),
                                                                 rewardedInterstitialAd.get(), admobOpenAppAd.get()})
        if (ad) ad->Destroy();
    if (admobBannerView) admobBannerView->Destroy();
    if (adaptiveBannerView) adaptiveBannerView->Destroy();
}

Routine MyAdsManager::StartUp() {
    co_await wait_realtime(2.0);
    // Must come before InitializeAds, because RequestAds decides what to load from the memory
    // flags set here.
    DeviveSetUp();
    InitializeAds();
    // The black screen is found by position, as the first child of the first child, so the order
    // of objects below the manager matters. Without such a child the handle stays as it was.
    if (game_object().child_count() > 0) {
        GameObject* holder = game_object().child(0);
        if (holder->child_count() > 0) blackScreen = Handle<GameObject>(holder->child(0));
    }
}

// Sorts the device by strict limits: 2560 MB sets neither of the two upper flags, 3000 MB sets
// adsForThreeGb alone, and 4096 MB sets both. The upper flags gate the app-open and rewarded
// interstitial ads, and the rewarded video and VideoNet.
void MyAdsManager::DeviveSetUp() {
    const int mb = app().device().system_memory_mb();
    Statics& s = statics();
    s.adsForTwoGb = true;
    s.adsForThreeGb = mb > 2560;
    s.AdsForAboveThree = mb > 3584;
    // No app-open ad is requested on such a device, so its state is closed now and nothing has to
    // wait for it.
    if (!s.adsForThreeGb) appOpenState = AppOpenState::Done;
}

// Connectivity is tested once. Offline, the AdMob callback is never registered, so RequestAds and
// with it the VideoNet start do not happen.
void MyAdsManager::InitializeAds() {
    if (!ad_context::online()) {
        appOpenState = AppOpenState::Done;  // nothing is initialised in this run
        return;
    }
    // Initialisation may answer after the manager is gone, so the callback goes through a handle.
    Handle<MyAdsManager> self(this);
    admob::MobileAds::Initialize([self](admob::InitializationStatus) {
        if (MyAdsManager* m = self.get()) m->OnAdmobInitialized();
    });
}

void MyAdsManager::OnAdmobInitialized() {
    app().log().log("Initialized");
    start_routine(RequestAds());
}

// Loads the formats in steps with real-time waits between them, so the requests do not all start
// together and a changed time scale does not hold them up. A device of 3000 MB gets the app-open
// ad, the rewarded interstitial and the interstitial; one of 4096 MB also gets the rewarded video
// and VideoNet; one of 2048 MB gets the interstitial alone.
Routine MyAdsManager::RequestAds() {
    co_await wait_realtime(constantDelay);
    // Read after the first wait; with no remote manager, adPriority keeps the value it has from
    // the scene.
    if (ad_context::remote_exists())
        adPriority = ad_context::admob_priority(PlaceholderName::IsAdmob) ? AdPriority::Admob : AdPriority::VideoNet;
    co_await wait_realtime(constantDelay);
    Statics& s = statics();
    if (s.adsForThreeGb) {
        LoadOpenAppAd();
        co_await wait_realtime(adDelay);
        co_await wait_realtime(adDelay);
        co_await wait_realtime(adDelay);
        statics().isLoadRewardedInterstitial = true;
        RequestAdmobRewardedInterstitial();
    }
    RequestAdmobInterstitial();
    if (statics().AdsForAboveThree) {
        // Must be set before RequestAdmobRewardedVideo, which returns at once while the flag is
        // false.
        statics().isLoadAdmobVideo = true;
        co_await wait_realtime(adDelay);
        RequestAdmobRewardedVideo();
        co_await wait_realtime(constantDelay);
    } else {
        co_await wait_realtime(constantDelay);
    }
    if (statics().AdsForAboveThree)
        videonet::Initialize(videoNetId, adType == AdType::TestAds, as_listener<videonet::InitializationListener>());
    if (statics().adsForThreeGb) {
        co_await wait_realtime(adDelay);
        co_await wait_realtime(adDelay);
        ShowOpenAppAdIfAvailable();
    }
    // Ends the wait if no app-open ad came up; a state other than Waiting is left alone.
    if (appOpenState == AppOpenState::Waiting) appOpenState = AppOpenState::Done;
}

// ---- availability ----------------------------------------------------------------------------------

bool MyAdsManager::isInternetAvailble() const { return ad_context::online(); }

// The null check matters because ReqtInterstitialDelay leaves the pointer empty between dropping
// one ad and asking for the next.
bool MyAdsManager::IsAdmobInterstitialLoaded() const {
    return ad_context::online() && admobInterstitial && admobInterstitial->IsLoaded();
}

// True as soon as a VideoNet interstitial id is configured, so it does not promise that an ad is
// ready.
bool MyAdsManager::isInterstitialAdsLoaded() const {
    return (ad_context::online() && admobInterstitial && admobInterstitial->IsLoaded()) || IsVideoNetInterstitialAvailable();
}

// The network's own show-failure notification covers a placement that has nothing loaded.
bool MyAdsManager::IsVideoNetInterstitialAvailable() const { return !videoNetInterstitalId.empty(); }
bool MyAdsManager::IsVideoNetRewardedAvailable() const { return !videoNetRewardedId.empty(); }

bool MyAdsManager::IsAdmobRewardedVideoAvailable() const {
    return app().device().system_memory_mb() > 3600 && admobRewardBasedVideo && admobRewardBasedVideo->IsLoaded();
}

// The network is tested first, because a configured VideoNet id would count as available even
// offline.
bool MyAdsManager::IsRewardedVideoesAvailable() const {
    if (!ad_context::online()) return false;
    return IsAdmobRewardedVideoAvailable() || IsVideoNetRewardedAvailable();
}

// ---- interstitials ---------------------------------------------------------------------------------

void MyAdsManager::RequestAdmobInterstitial() {
    // At most one interstitial is held. While the pointer is set a new request does nothing, so a
    // used or failed ad has to be dropped first, as ReqtInterstitialDelay does.
    if (admobInterstitial) return;
    admobInterstitial = std::make_shared<admob::InterstitialAd>(admobInterstitalId);
    admob::InterstitialAd& ad = *admobInterstitial;
    // Handlers are attached before LoadAd so that a quick answer is not missed. They capture a
    // plain this and therefore rely on on_destroy destroying the ad along with the manager.
    ad.OnAdLoaded.add([this] { HandleOnInterstitalLoaded(); });
    ad.OnAdFailedToLoad.add([this](admob::AdError e) { HandleOnInterstitialFailedToLoad(e); });
    ad.OnAdOpening.add([this] { HandleOnAdOpened(); });
    ad.OnAdClosed.add([this] { HandleOnInterstitialClosed(); });
    ad.LoadAd(kEmptyRequest);
}

void MyAdsManager::HandleOnInterstitalLoaded() {}

void MyAdsManager::HandleOnAdOpened() {
    app().log().log("HandleAdOpened event received");
    // Noted when the ad opens, not when it is asked for, so a show that never appears is not
    // counted as an interstitial.
    noteInterstitialShown();
}

void MyAdsManager::HandleOnInterstitialFailedToLoad(const admob::AdError&) {
    // At most three retries per run; the counter is never reset.
    if (interRecheckCounter <= 2) {
        // Retries go through the delayed routine because the failed ad still occupies
        // admobInterstitial, which would make a direct request return at once.
        start_routine(ReqtInterstitialDelay());
        ++interRecheckCounter;
    }
}

// An interstitial can be shown once, so closing it starts the replacement. The banner was hidden
// for the show and returns if the scene asks for that.
void MyAdsManager::HandleOnInterstitialClosed() {
    start_routine(ReqtInterstitialDelay());
    if (isShowBannerAfterCallBack) start_routine(ShowBannerRountine());
}

// Replaces the held interstitial. It is started from the ad's own events, and the first wait keeps
// the ad from being destroyed inside its own callback.
Routine MyAdsManager::ReqtInterstitialDelay() {
    co_await wait_realtime(constantDelay);
    if (admobInterstitial) {
        admobInterstitial->Destroy();
        admobInterstitial.reset();
    }
    co_await wait_realtime(constantDelay);
    RequestAdmobInterstitial();
}

Routine MyAdsManager::ShowAdmobInterstitial() {
    // The placement is copied before the wait, since another request could change
    // requestedPlacement in the meantime.
    const std::string placement = placement_name(requestedPlacement);
    HideAdmobBanner();
    co_await wait_realtime(constantDelay);
    // Checked again after the wait, because the ad may have been dropped or the connection lost;
    // then nothing is shown.
    if (IsAdmobInterstitialLoaded()) admobInterstitial->Show(placement);
}

Routine MyAdsManager::ShowVideoNetInterstitial() {
    const std::string placement = placement_name(requestedPlacement);
    HideAdmobBanner();
    co_await wait_realtime(constantDelay);
    // The outcome comes back through the OnVideoNetAdsShow methods, including the case that
    // nothing was loaded.
    videonet::Show(videoNetInterstitalId, as_listener<videonet::ShowListener>(), placement);
}

void MyAdsManager::ShowInterstitialAds(AdPriority _adPriority) {
    if (adPriority == AdPriority::Admob) {
        if (ad_context::online() && admobInterstitial && admobInterstitial->IsLoaded()) {
            start_routine(ShowAdmobInterstitial());
            return;
        }
        if (IsVideoNetInterstitialAvailable()) {
            start_routine(ShowVideoNetInterstitial());
            return;
        }
    } else if (_adPriority == AdPriority::VideoNet) {
        if (IsVideoNetInterstitialAvailable()) {
            start_routine(ShowVideoNetInterstitial());
            return;
        }
        if (ad_context::online() && admobInterstitial && admobInterstitial->IsLoaded()) {
            start_routine(ShowAdmobInterstitial());
            return;
        }
    } else {
        return;
    }
    // Reached when neither network could take the request: nothing is shown now, and both are
    // asked to load for the next time.
    invoke("RequestAdmobInterstitial", 0.3f);
    invoke("loadVideoNetInterstitial", 0.2f);
}

// Tests the remote switches, the connection, the loaded ad and finally the pacing.
// requestedPlacement is set after the last test, so a refused request does not change it.
void MyAdsManager::showOnlyAdmobInterstitial(PlaceholderName SceneId) {
    if (ad_context::remote_exists() && (!ad_context::can_show_interstitial(SceneId) || ad_context::hide_all_ads())) return;
    if (!ad_context::online()) return;
    if (!IsAdmobInterstitialLoaded()) return;
    if (!CanShowInterstitialNow(SceneId)) return;
    requestedPlacement = SceneId;
    start_routine(ShowAdmobInterstitial());
}

// ---- rewarded videos -------------------------------------------------------------------------------

void MyAdsManager::RequestAdmobRewardedVideo() {
    // The flag is set by RequestAds on devices above 3584 MB, and the pointer check keeps a single
    // rewarded video in hand.
    if (!statics().isLoadAdmobVideo || admobRewardBasedVideo) return;
    admobRewardBasedVideo = std::make_shared<admob::RewardedAd>(admobRewardedId);
    admob::RewardedAd& ad = *admobRewardBasedVideo;
    ad.OnAdLoaded.add([this] { HandleRewardedAdLoaded(); });
    ad.OnUserEarnedReward.add([this](admob::Reward) { HandleAdmobEarnedReward(); });
    ad.OnAdClosed.add([this] { HandleAdmobRewardedAdClosed(); });
    ad.OnAdFailedToShow.add([this](admob::AdError) { HandleAdmobRewardedAdFailedToShow(); });
    ad.LoadAd(kEmptyRequest);
}

Routine MyAdsManager::ShowAdmobRewardedVideo() {
    HideAdmobBanner();
    co_await wait_realtime(constantDelay);
    // Cleared before each show, so a reward from an earlier video cannot hide that this one was
    // skipped.
    isAdmobRewardEarned = false;
    if (admobRewardBasedVideo) {
        admobRewardBasedVideo->Show(placement_name(PlaceholderName::onReward));
    } else {
        // Gone in the meantime: the offer that asked must not wait for a video that never comes.
        start_routine(delayRewardFailed());
    }
}

Routine MyAdsManager::ShowVideoNetRewardedVideo() {
    HideAdmobBanner();
    co_await wait_realtime(constantDelay);
    videonet::Show(videoNetRewardedId, as_listener<videonet::ShowListener>(), placement_name(PlaceholderName::onReward));
}

// Tries the preferred network first and the other one second: with Admob preferred but no video
// loaded, a configured VideoNet id sends the request there. If neither can serve, both are asked
// to load and the failed event is raised, so the offer that asked gets an answer.
void MyAdsManager::ShowRewardedVideo(AdPriority _adPriority) {
    if (_adPriority == AdPriority::Admob) {
        if (IsAdmobRewardedVideoAvailable()) start_routine(ShowAdmobRewardedVideo());
        else if (IsVideoNetRewardedAvailable()) start_routine(ShowVideoNetRewardedVideo());
        else {
            start_routine(delayRequestVideos());
            start_routine(delayRewardFailed());
        }
    } else if (_adPriority == AdPriority::VideoNet) {
        if (IsVideoNetRewardedAvailable()) start_routine(ShowVideoNetRewardedVideo());
        else if (IsAdmobRewardedVideoAvailable()) start_routine(ShowAdmobRewardedVideo());
        else {
            start_routine(delayRequestVideos());
            start_routine(delayRewardFailed());
        }
    }
}

// Has no fallback: without an AdMob video it neither turns to VideoNet nor raises the failed
// event.
void MyAdsManager::showOnlyAdmobVideo() {
    if (IsAdmobRewardedVideoAvailable()) start_routine(ShowAdmobRewardedVideo());
}

Routine MyAdsManager::delayRequestVideos() {
    co_await wait_realtime(constantDelay);
    RequestAdmobRewardedVideo();
    co_await wait_realtime(adDelay);
    loadVideoNetRewardedVideo();
}

void MyAdsManager::HandleRewardedAdLoaded() {}

// Restores the time scale and raises the complete event after a short wait. The flag set here
// tells the close handler that the video was not skipped.
void MyAdsManager::HandleAdmobEarnedReward() {
    isAdmobRewardEarned = true;
    app().time().time_scale = 1.0f;
    start_routine(delayReward());
    invoke("RequestAdmobRewardedVideo", 0.3f);
}

// Relies on the reward event arriving before the close. With the flag set, just the replacement
// and the banner follow; without it, subscribers also hear that the video was skipped.
void MyAdsManager::HandleAdmobRewardedAdClosed() {
    start_routine(DelayDestoryAdmobVideo());
    start_routine(ShowBannerRountine());
    if (!isAdmobRewardEarned) start_routine(delayRewardSkipped());
    isAdmobRewardEarned = false;
}

void MyAdsManager::HandleAdmobRewardedAdFailedToShow() {
    start_routine(ShowBannerRountine());
    start_routine(delayRewardFailed());
    // A load the failed show used up is dropped and the next one asked for (one refused because another ad
    // was on screen is still good).
    if (!admobRewardBasedVideo || !admobRewardBasedVideo->IsLoaded()) start_routine(DelayDestoryAdmobVideo());
}

// The wait lets the ad's own callback return before the ad is destroyed. The pointer must be reset
// before the new request, which would otherwise do nothing.
Routine MyAdsManager::DelayDestoryAdmobVideo() {
    co_await wait_realtime(constantDelay);
    if (admobRewardBasedVideo) {
        admobRewardBasedVideo->Destroy();
        admobRewardBasedVideo.reset();
    }
    // One rewarded video is kept loaded: without this the next one would only be asked for once no network
    // had one at all, and VideoNet always counts as having one.
    RequestAdmobRewardedVideo();
}

Routine MyAdsManager::delayReward() {
    co_await wait_realtime(constantDelay);
    // Subscribers remove themselves; the list is not cleared here.
    onRewardedVideoCompleteEvent.invoke();
}

// Drops every subscriber of the complete event at once; the failed and skipped lists are not
// touched.
void MyAdsManager::delayUnload() { onRewardedVideoCompleteEvent.clear(); }

// The offers that asked hear it once the call that asked has returned; both lists keep their subscribers.
Routine MyAdsManager::delayRewardFailed() {
    co_await wait_realtime(constantDelay);
    onRewardedVideoFailedEvent.invoke();
}

Routine MyAdsManager::delayRewardSkipped() {
    co_await wait_realtime(constantDelay);
    onRewardedVideoSkippedEvent.invoke();
}

// ---- VideoNet --------------------------------------------------------------------------------------

void MyAdsManager::OnInitializationComplete() {
    // VideoNet loads start from here because the network first has to report that it is ready.
    app().log().log("VideoNet Initialization Complete");
    start_routine(loadVideoNetAds());
}

void MyAdsManager::OnInitializationFailed(videonet::InitializationError error, const std::string& message) {
    app().log().log(std::string("VideoNet Initialization Failed: ") + videonet::name(error) + " - " + message);
}

Routine MyAdsManager::loadVideoNetAds() {
    co_await wait_realtime(constantDelay);
    loadVideoNetInterstitial();
    co_await wait_realtime(adDelay);
    loadVideoNetRewardedVideo();
}

void MyAdsManager::loadVideoNetInterstitial() {
    // VideoNet is initialised just on devices with this flag, so on the others a load request is
    // ignored.
    if (statics().AdsForAboveThree) videonet::Load(videoNetInterstitalId, as_listener<videonet::LoadListener>());
}

void MyAdsManager::loadVideoNetRewardedVideo() {
    if (statics().AdsForAboveThree) videonet::Load(videoNetRewardedId, as_listener<videonet::LoadListener>());
}

void MyAdsManager::OnVideoNetAdsAdLoaded(const std::string& placement_id) {
    // A successful load clears the failure count, which gives the placement its full number of
    // retries again.
    if (placement_id == videoNetInterstitalId) videoNetInterstitialLoadCount = 0;
    if (placement_id == videoNetRewardedId) videoNetVideoLoadCount = 0;
}

void MyAdsManager::OnVideoNetAdsFailedToLoad(const std::string& placement_id, videonet::LoadError error, const std::string& message) {
    app().log().log("Error loading Ad Unit: " + placement_id + " - " + videonet::name(error) + " - " + message);
    if (placement_id == videoNetInterstitalId) {
        // The count goes up before the comparison: failures 1 and 2 each ask again after 0.2 s,
        // and the third in a row stops. The two placements count separately.
        if (++videoNetInterstitialLoadCount <= 2) invoke("loadVideoNetInterstitial", 0.2f);
    } else if (placement_id == videoNetRewardedId) {
        if (++videoNetVideoLoadCount <= 2) invoke("loadVideoNetRewardedVideo", 0.2f);
    }
}

void MyAdsManager::OnVideoNetAdsShowFailure(const std::string& placement_id, videonet::ShowError error, const std::string& message) {
    app().log().log("Error showing Ad Unit " + placement_id + ": " + videonet::name(error) + " - " + message);
    // Refused because an ad is on screen (a second tap on an offer): the subscribers and the banner belong to
    // that ad, which goes on.
    if (error == videonet::ShowError::ALREADY_SHOWING) return;
    // An offer waits for an answer on the rewarded placement alone; a failed interstitial is just
    // logged.
    if (placement_id == videoNetRewardedId) {
        // The video will not complete, so its reward subscribers are dropped half a second later;
        // otherwise the next completed video could pay them too.
        invoke("delayUnload", 0.5f);
        start_routine(ShowBannerRountine());
        start_routine(delayRewardFailed());
        // Nothing was loaded (or the load was spent): ask both networks again, so the next press finds one.
        start_routine(delayRequestVideos());
    }
}

void MyAdsManager::OnVideoNetAdsShowStart(const std::string& placement_id) {
    // Recorded when the show starts, matching HandleOnAdOpened on the AdMob side, so interstitials
    // of both networks are noted.
    if (placement_id == videoNetInterstitalId) noteInterstitialShown();
}
void MyAdsManager::OnVideoNetAdsShowClick(const std::string&) {}

void MyAdsManager::OnVideoNetAdsShowComplete(const std::string& placement_id, videonet::CompletionState state) {
    // Restored for every outcome and both placements, before any subscriber runs.
    app().time().time_scale = 1.0f;
    if (placement_id == videoNetInterstitalId &&
        (state == videonet::CompletionState::COMPLETED || state == videonet::CompletionState::SKIPPED)) {
        // The show used up the load, so the placement is loaded again whether the interstitial was
        // watched or skipped.
        invoke("loadVideoNetInterstitial", 0.3f);
        if (isShowBannerAfterCallBack) start_routine(ShowBannerRountine());
    } else if (placement_id == videoNetRewardedId && state == videonet::CompletionState::COMPLETED) {
        // The reward is tied to COMPLETED on the rewarded placement; subscribers are called after
        // the wait in delayReward, once this callback has returned.
        start_routine(delayReward());
        invoke("loadVideoNetRewardedVideo", 0.3f);
        start_routine(ShowBannerRountine());
    } else if (placement_id == videoNetRewardedId) {
        // Closed before its end: no reward, but the offer is free again and the placement, whose load the
        // show used up, loads again.
        start_routine(delayRewardSkipped());
        invoke("loadVideoNetRewardedVideo", 0.3f);
    }
}

}  // namespace sy
