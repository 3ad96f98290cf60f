// The mediation manager's start-up, interstitial and rewarded-video paths with the simulated networks.
#include "core/game_manager.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

// Quick networks, no app-open ad in the way unless a test wants one.
const nlohmann::json kQuickInMediation = {{"latency", 0.3},
                               {"init_latency", 0.2},
                               {"duration", 1.0},
                               {"Admob", {{"app_open", {{"fill", 0.0}}}}}};

// Counts which of the three rewarded-video outcomes reach a behaviour. The events take a behaviour
// and the name of an op, as in add(*a, "Reward"), so a method has to be registered in describe
// before it can be subscribed.
class Subscriber : public Behaviour {
public:
    static void describe(Describe<Subscriber>& d) {
        d.op("Reward", &Subscriber::Reward).op("Failed", &Subscriber::Failed).op("Skipped", &Subscriber::Skipped);
    }
    void Reward() { ++calls; }
    void Failed() { ++failures; }
    void Skipped() { ++skips; }
    int calls = 0;
    int failures = 0;
    int skips = 0;
};

class MediationTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sandbox(kQuickInMediation);
    }
    // Start-up done and the first loads answered (about 9 s of real time).
    void settle() { step_seconds(10.0); }
    // Start-up done with one behaviour, "A", on the rewarded-video list.
    Subscriber* settle_with_subscriber(const nlohmann::json& fields = nlohmann::json::object()) {
        // Types belong to the App, and sandbox makes a new one. The registration therefore comes
        // after the last sandbox call and before the scene that names the type is loaded.
        app().types().add<Subscriber>("Subscriber");
        load_manager(fields, nlohmann::json::array({{{"name", "A"}, {"components", {{{"type", "Subscriber"}}}}}}));
        settle();
        auto* a = obj("A")->get_component<Subscriber>();
        // One behaviour sits on all three lists under different ops, so its counters tell a test
        // which outcome was delivered. The returned pointer belongs to the scene and is good only
        // while that scene is loaded.
        mgr().onRewardedVideoCompleteEvent.add(*a, "Reward");
        mgr().onRewardedVideoFailedEvent.add(*a, "Failed");
        mgr().onRewardedVideoSkippedEvent.add(*a, "Skipped");
        return a;
    }
};

// Each memory size adds loads to those of the size below. At 2048 MB only the interstitial is
// asked for; 3000 MB adds the app-open ad and the rewarded interstitial; 4096 MB adds Admob's
// rewarded video and VideoNet.
TEST_F(MediationTest, MemoryTiersDecideWhatIsLoaded) {
    struct Case {
        int mb;
        bool three_gb, above_three;
    };
    for (const Case c : {Case{2048, false, false}, Case{3000, true, false}, Case{4096, true, true}}) {
        SCOPED_TRACE(c.mb);
        set_memory(c.mb);
        sandbox(kQuickInMediation);
        load_manager();
        settle();
        const auto& s = MyAdsManager::statics();
        EXPECT_TRUE(s.adsForTwoGb);
        EXPECT_EQ(s.adsForThreeGb, c.three_gb);
        EXPECT_EQ(s.AdsForAboveThree, c.above_three);
        // App-open loads are counted although their fill is 0: the request itself is recorded,
        // whatever the answer.
        EXPECT_EQ(nets().count("Admob app_open load ") > 0, c.three_gb);
        EXPECT_EQ(nets().count("Admob rewarded_interstitial load ") > 0, c.three_gb);
        EXPECT_EQ(mgr().isRewardedInterstitialAdReady(), c.three_gb);
        EXPECT_EQ(nets().count("Admob rewarded load ") > 0, c.above_three);
        EXPECT_EQ(nets().count("VideoNet initialise") > 0, c.above_three);
        // Stays at 1 in each round because the networks, and with them the counts, belong to the
        // App that set_memory and sandbox have just remade.
        EXPECT_EQ(nets().count("Admob interstitial load "), 1);
        // The VideoNet rewarded id is set, so a video counts as available even where VideoNet never runs.
        EXPECT_TRUE(mgr().IsRewardedVideoesAvailable());
    }
}

TEST_F(MediationTest, LowMemoryLiveDevicesUseTheLowerUnits) {
    set_memory(2048);
    sandbox(kQuickInMediation);
    load_manager({{"adType", "LiveAds"}, {"admobInterstitalId", "hi"}, {"admobInterstitalIdLowerDevices", "lo"},
                  {"admobBannerId", "bhi"}, {"admobBannerIdLowerDevices", "blo"}});
    // The manager overwrites the ordinary field: the scene's "hi" has become "lo" once the scene
    // is loaded, so whatever reads admobInterstitalId afterwards gets the lower unit without
    // checking memory itself.
    EXPECT_EQ(mgr().admobInterstitalId, "lo");
    EXPECT_EQ(mgr().admobBannerId, "blo");
    // Test ads take the SDK's published sample units from the configuration.
    set_memory(4096);
    sandbox(kQuickInMediation);
    load_manager({{"adType", "TestAds"}});
    EXPECT_EQ(mgr().admobInterstitalId, "ca-app-pub-3940256099942544/1033173712");
}

TEST_F(MediationTest, WithoutInternetNothingIsInitialised) {
    // A field of the fixture, so it outlives both restarts below. It is set before them so that
    // the new App starts without a connection.
    offline_ = true;
    restart_app();
    sandbox(kQuickInMediation);
    load_manager();
    settle();
    EXPECT_FALSE(log_has("Initialized"));
    EXPECT_EQ(nets().count("Admob initialise"), 0);
    // The configured VideoNet id alone makes a video count as available on a connected device, as
    // the memory tier test shows; being offline overrides that.
    EXPECT_FALSE(mgr().IsRewardedVideoesAvailable());
}

TEST_F(MediationTest, InterstitialOnAdmobFirstThenVideoNetFallback) {
    load_manager();
    settle();
    ASSERT_TRUE(mgr().IsAdmobInterstitialLoaded());
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
    // Only two frames pass after the close, far less than the 0.3 s load latency. A longer wait
    // here would let Admob reload and take the second request too.
    watch_and_close();
    // While the closed interstitial is being replaced, the next request goes to VideoNet at once.
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "VideoNet Interstitial");
    watch_and_close();
    step_seconds(2);
    EXPECT_TRUE(mgr().IsAdmobInterstitialLoaded()) << "reloaded after the close";
}

TEST_F(MediationTest, VideoNetFirstWhenThePriorityIsVideoNet) {
    load_manager({{"adPriority", "VideoNet"}});
    settle();
    mgr().ShowInterstitialAds(AdPriority::VideoNet);
    ASSERT_TRUE(wait_overlay(2));
    // Admob has had the same time to load its interstitial, so the title shows the order of the
    // networks and not a fallback.
    EXPECT_EQ(overlay()->title(), "VideoNet Interstitial");
}

// With a fill of 0 each load fails: one first load and three retries make 4, and
// interRecheckCounter stops at 3. The counter is kept when the ad is rebuilt, so the rebuild adds
// a single load, giving 5.
TEST_F(MediationTest, InterstitialLoadRetriesAreBoundedAndNeverReset) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"Admob", {{"interstitial", {{"fill", 0.0}}}, {"app_open", {{"fill", 0.0}}}}}});
    load_manager();
    step_seconds(30);
    EXPECT_EQ(nets().count("Admob interstitial load "), 4) << "the first load and three retries";
    EXPECT_EQ(mgr().interRecheckCounter, 3);
    ASSERT_TRUE(mgr().admobInterstitial) << "the failed object stays in place";
    const auto* stale = mgr().admobInterstitial.get();
    // While the failed object is in place a new request does nothing, which the unchanged pointer
    // shows.
    mgr().RequestAdmobInterstitial();
    EXPECT_EQ(mgr().admobInterstitial.get(), stale);
    // An orientation change rebuilds it.
    mgr().start_UnloadingAds();
    step_seconds(3);
    EXPECT_EQ(nets().count("Admob interstitial load "), 5);
    EXPECT_EQ(mgr().interRecheckCounter, 3) << "no more retries this run";
}

TEST_F(MediationTest, NothingShownSchedulesReloadsOnBothNetworks) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"fill", 0.0}});
    load_manager({{"videoNetInterstitalId", ""}});
    mgr().videoNetInterstitalId.clear();
    settle();
    // Start-up has already made loads and retries, so the checks below compare with these counts
    // instead of fixed numbers.
    const int admob_before = nets().count("Admob interstitial load ");
    const int vn_before = nets().count("VideoNet load ");
    // A failed object left in place would block the new request, as the test above shows. Dropping
    // it lets the reload go out.
    mgr().admobInterstitial.reset();
    mgr().ShowInterstitialAds(mgr().adPriority);
    step_seconds(1);
    EXPECT_EQ(nets().count("Admob interstitial load "), admob_before + 1);
    EXPECT_EQ(nets().count("VideoNet load "), vn_before + 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(MediationTest, VideoNetLoadFailuresRetryTwicePerStreak) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"VideoNet", {{"fill", 0.0}}}, {"Admob", {{"app_open", {{"fill", 0.0}}}}}});
    load_manager();
    step_seconds(20);
    // One first load and two retries for each unit. The units count their retries separately; two
    // retries shared between them would give 4 loads in total, not 6.
    EXPECT_EQ(nets().count("VideoNet load Interstitial_Android"), 3);
    EXPECT_EQ(nets().count("VideoNet load Rewarded_Android"), 3);
    EXPECT_TRUE(log_has("Error loading Ad Unit: Interstitial_Android - NO_FILL - "));
}

TEST_F(MediationTest, RewardedVideoReachesEachSubscriberOnceEvenWhilePaused) {
    app().types().add<Subscriber>("Subscriber");
    load_manager({}, nlohmann::json::array({{{"name", "A"}, {"components", {{{"type", "Subscriber"}}}}},
                                            {{"name", "B"}, {"components", {{{"type", "Subscriber"}}}}}}));
    settle();
    auto* a = obj("A")->get_component<Subscriber>();
    auto* b = obj("B")->get_component<Subscriber>();
    mgr().onRewardedVideoCompleteEvent.add(*a, "Reward");
    mgr().onRewardedVideoCompleteEvent.add(*a, "Reward");  // subscribing twice still pays once
    mgr().onRewardedVideoCompleteEvent.add(*b, "Reward");
    ASSERT_TRUE(mgr().IsAdmobRewardedVideoAvailable());
    // Freezes game time as a paused game does. The ad runs on real time and can still be watched
    // to its end.
    app().time().time_scale = 0.0f;
    Vela_AdsManager::ShowRewardedVideo();
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "Admob Rewarded");
    ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 5));
    EXPECT_EQ(app().time().time_scale, 1.0f) << "the reward sets the time scale back";
    step_seconds(0.25);
    // Checked while the ad is still open: the reward is paid for watching, not for closing. The
    // same checks after the close show that closing does not pay a second time.
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    close_overlay();
    step_seconds(2);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(nets().count("Admob rewarded destroy "), 1) << "destroyed after the close";
    EXPECT_EQ(nets().count("Admob rewarded load "), 2) << "and the next one asked for at once";
    // Three add calls left two entries, since the repeated one for `a` was not kept, and
    // delivering the reward did not empty the list. A subscriber that stays on it would be paid
    // again by the next video.
    EXPECT_EQ(mgr().onRewardedVideoCompleteEvent.count(), 2) << "subscribers remove themselves";
}

TEST_F(MediationTest, ClosingARewardedVideoEarlyPaysNothingAndBringsTheBannerBack) {
    auto* a = settle_with_subscriber();
    Vela_AdsManager::ShowBanner();
    step_seconds(1);
    ASSERT_TRUE(banner_visible());
    Vela_AdsManager::ShowRewardedVideo();
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_FALSE(banner_visible()) << "hidden for the full-screen ad";
    // wait_overlay returns as soon as the ad is up, well inside its 1.0 s duration, so closing at
    // this point comes before the reward.
    close_overlay();
    step_seconds(1);
    EXPECT_EQ(a->calls, 0);
    EXPECT_EQ(a->skips, 1);
    EXPECT_TRUE(banner_visible());
}

TEST_F(MediationTest, VideoNetRewardedSkippedGrantsNothingAndTheNextOnePlays) {
    auto* a = settle_with_subscriber({{"adPriority", "VideoNet"}});
    Vela_AdsManager::ShowRewardedVideo();
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "VideoNet Rewarded");
    // Taken while the video is up, so the start-up loads are left out and the one extra load below
    // belongs to the skip.
    const int loads = nets().count("VideoNet load Rewarded_Android");
    close_overlay();
    step_seconds(2);
    EXPECT_EQ(a->calls, 0);
    EXPECT_EQ(a->skips, 1) << "the subscriber hears that its video ended without a reward";
    // The skip used the placement up; it loads again, so the next show plays.
    EXPECT_EQ(nets().count("VideoNet load Rewarded_Android"), loads + 1);
    Vela_AdsManager::ShowRewardedVideo();
    ASSERT_TRUE(wait_overlay(2));
    watch_and_close();
    step_seconds(1);
    // The second video pays through the subscription made before the first one: a skip leaves the
    // completion list alone, whereas a failed show empties it.
    EXPECT_EQ(a->calls, 1);
}

TEST_F(MediationTest, ARewardedShowWithNothingLoadedTellsItsSubscribersAndLoadsAgain) {
    // Neither network fills a rewarded video, so the show has nothing to fall back on.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0},
             {"Admob", {{"app_open", {{"fill", 0.0}}}, {"rewarded", {{"fill", 0.0}}}}}, {"VideoNet", {{"rewarded", {{"fill", 0.0}}}}}});
    auto* a = settle_with_subscriber({{"adPriority", "VideoNet"}});
    const int loads = nets().count("VideoNet load Rewarded_Android");
    Vela_AdsManager::ShowRewardedVideo();
    step_seconds(2);
    EXPECT_TRUE(log_has("Error showing Ad Unit Rewarded_Android: NOT_READY - "));
    // After such a failure the caller has to subscribe again before its next show, or the reward
    // reaches nobody.
    EXPECT_EQ(mgr().onRewardedVideoCompleteEvent.count(), 0) << "the failed show drops the completion subscribers";
    EXPECT_EQ(a->failures, 1);
    EXPECT_EQ(a->skips, 0);
    // Only "more than before", because the new load fails as well and may be retried within the 2
    // s.
    EXPECT_GT(nets().count("VideoNet load Rewarded_Android"), loads) << "asked for again";
}

TEST_F(MediationTest, SecondRewardedShowWhileOneIsUpKeepsItsSubscribers) {
    auto* a = settle_with_subscriber({{"adPriority", "VideoNet"}});
    Vela_AdsManager::ShowBanner();
    step_seconds(1);
    ASSERT_TRUE(banner_visible());
    Vela_AdsManager::ShowRewardedVideo();
    // Three frames put the second request after the first has been passed on but before its
    // overlay exists.
    step(3);
    Vela_AdsManager::ShowRewardedVideo();  // a second tap, before the video is up
    ASSERT_TRUE(wait_overlay(1));
    step_seconds(1);
    EXPECT_TRUE(log_has("Error showing Ad Unit Rewarded_Android: ALREADY_SHOWING - "));
    // Unlike NOT_READY, this error must not empty the list: the first video is still to be
    // watched, and its reward would be lost.
    EXPECT_EQ(mgr().onRewardedVideoCompleteEvent.count(), 1) << "the video on screen keeps its subscribers";
    EXPECT_FALSE(banner_visible()) << "stays hidden under the video";
    watch_and_close();
    step_seconds(1);
    EXPECT_EQ(a->calls, 1);
    EXPECT_TRUE(banner_visible());
}

TEST_F(MediationTest, VideoNetRewardedCompletedPaysAndReloads) {
    auto* a = settle_with_subscriber({{"adPriority", "VideoNet"}});
    const int loads = nets().count("VideoNet load Rewarded_Android");
    Vela_AdsManager::ShowRewardedVideo();
    // Waits for the overlay itself, so no separate wait is needed before it.
    watch_and_close();
    step_seconds(1);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(nets().count("VideoNet load Rewarded_Android"), loads + 1);
}

// At 3000 MB Admob loads no rewarded video and VideoNet is never initialised, yet a video counts
// as available because the VideoNet id is set. The show therefore goes to VideoNet and ends in a
// logged error without an overlay.
TEST_F(MediationTest, ThreeGigabyteDeviceSendsRewardedShowsToTheUninitialisedVideoNet) {
    set_memory(3000);
    sandbox(kQuickInMediation);
    load_manager();
    settle();
    Vela_AdsManager::ShowRewardedVideo();
    step_seconds(1);
    EXPECT_TRUE(log_has("Error showing Ad Unit Rewarded_Android: NOT_INITIALIZED - "));
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(MediationTest, AppOpenAdShownOnceAtStartUp) {
    // Leaves out the zero fill the other tests give app-open ads, so one loads and shows by itself
    // during start-up.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}});
    load_manager();
    ASSERT_TRUE(wait_overlay(12));
    EXPECT_EQ(overlay()->title(), "Admob App Open");
    EXPECT_TRUE(log_has("show call open"));
    step(2);
    EXPECT_TRUE(mgr().isShowingAd);
    close_overlay();
    step(3);
    EXPECT_FALSE(mgr().isShowingAd);
    EXPECT_EQ(mgr().admobOpenAppAd, nullptr);
    // Long enough for many loads at 0.3 s latency, so a count of 1 means that the dismissal asked
    // for none.
    step_seconds(10);
    EXPECT_EQ(nets().count("Admob app_open load "), 1) << "no new app-open ad after a dismissal";
}

TEST_F(MediationTest, VideoNetInitialisationFailureIsLoggedAndNotRetried) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"VideoNet", {{"init_failure", "AD_BLOCKER_DETECTED"}}},
             {"Admob", {{"app_open", {{"fill", 0.0}}}}}});
    load_manager();
    step_seconds(15);
    EXPECT_TRUE(log_has("VideoNet Initialization Failed: AD_BLOCKER_DETECTED - "));
    EXPECT_EQ(nets().count("VideoNet initialise"), 1);
    // VideoNet units are loaded only after a successful initialisation, so its failure leaves no
    // loads and no retries behind.
    EXPECT_EQ(nets().count("VideoNet load "), 0);
    EXPECT_TRUE(mgr().IsAdmobInterstitialLoaded()) << "Admob runs on";
}

// The start-up show fails and causes load 2. The first two passes of the loop fail and cause loads
// 3 and 4, which brings appOpenAdLoadCount to its limit of 3. The third pass, the fourth failure
// in all, uses up the last ad and loads nothing, so none is available at the end.
TEST_F(MediationTest, AppOpenPresentationFailuresReloadAtMostThreeTimes) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"Admob", {{"app_open", {{"show_failure", 1.0}}}}}});
    load_manager();
    step_seconds(10);
    EXPECT_EQ(nets().count("Admob show failed "), 1) << "the start-up show";
    EXPECT_EQ(nets().count("Admob app_open load "), 2) << "reloaded once, and never shown by itself again";
    EXPECT_EQ(overlay(), nullptr);
    // Asked again after each reload, the fourth failure of the run reloads nothing.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(mgr().IsOpenAppAdAvailable());
        mgr().ShowOpenAppAdIfAvailable();
        // Longer than the 0.3 s latency, so the reloaded ad is ready for the next pass.
        step_seconds(1);
    }
    EXPECT_EQ(mgr().appOpenAdLoadCount, 3);
    EXPECT_EQ(nets().count("Admob app_open load "), 4);
    EXPECT_FALSE(mgr().IsOpenAppAdAvailable());
    EXPECT_FALSE(mgr().isShowingAd);
}

TEST_F(MediationTest, DuplicateManagerDestroysItself) {
    load_manager({}, nlohmann::json::array({{{"name", "Second"}, {"components", {{{"type", "MyAdsManager"}}}}}}));
    step(2);
    // The whole object goes, not just its component. The manager that comes first in the scene
    // stays the instance and is kept across scene loads.
    EXPECT_EQ(obj("Second"), nullptr);
    EXPECT_EQ(MyAdsManager::Instance(), obj("AdsManager")->get_component<MyAdsManager>());
    EXPECT_TRUE(obj("AdsManager")->dont_destroy_on_load());
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// Uses the plain fixture without quick networks or waiting, because the unit ids are already
// settled when the scene has loaded.
TEST_F(AdsTest, LiveAdsTakeEmptyUnitsFromTheLiveSet) {
    load_manager({{"adType", "LiveAds"}, {"admobRewardedId", "scene-unit"}});
    EXPECT_EQ(mgr().admobRewardedId, "scene-unit") << "the scene's value wins";
    EXPECT_EQ(mgr().admobInterstitalId, nets().unit_id("live", "admobInterstitalId"));
    // The comparison above would also hold with both sides empty; this line rules that out.
    EXPECT_FALSE(mgr().admobInterstitalId.empty());
    EXPECT_EQ(mgr().videoNetId, nets().unit_id("live", "videoNetId"));
}

}  // namespace
}  // namespace sy::test
