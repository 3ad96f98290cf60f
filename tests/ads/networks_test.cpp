// The simulated networks on their own: latency, fill, sandbox overrides, repeatable draws, overlays.
#include "platform/audio/audio_listener.hpp"
#include "platform/services/admob.hpp"
#include "platform/services/videonet.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

// Works with the simulated Admob and VideoNet directly, with no ads manager in between, and checks
// what an ad object or listener is told, and when. A test sets the sandbox first, then usually
// initialises a network, attaches its handlers before calling load, and steps time until the
// answers arrive. Answers come while the application steps, not inside the load call, so a result
// is read after stepping. The tests share the fixture's clock, overlay and sound pause, and those
// that change the clock or the pause in a loop set them again for the next round.
class NetworksTest : public AdsTest {
protected:
    // Has to come before the first Admob load, because a load on a network that is not ready fails
    // with NOT_INITIALIZED. Asserting readiness here keeps that failure from appearing later as a
    // wrong ad result.
    void init_admob() {
        admob::MobileAds::Initialize(nullptr);
        step_seconds(1.0);
        ASSERT_TRUE(nets().admob_ready);
    }
};

TEST_F(NetworksTest, LoadAnswersAfterTheConfiguredLatencyOnTheMainThread) {
    sandbox({{"latency", 0.5}, {"fill", 1.0}});
    init_admob();
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    int loaded = 0;
    ad->OnAdLoaded.add([&] { ++loaded; });
    // Unscaled time is used because ads keep running while the game is paused.
    const double t0 = app().time().unscaled_time;
    ad->LoadAd({});
    EXPECT_EQ(loaded, 0) << "never inside the call";
    step_until([&] { return loaded > 0; }, 5);
    EXPECT_EQ(loaded, 1);
    // An answer can arrive only on a step, so it may be up to one 1/60 s frame late: with 0.5 s
    // set, anything up to about 0.517 s passes. The extra 1e-6 absorbs rounding.
    EXPECT_NEAR(app().time().unscaled_time - t0, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(NetworksTest, SandboxFillZeroFailsEveryLoadWithItsCode) {
    // The code is set explicitly, so the check below shows that the sandbox's value reaches the
    // handler.
    sandbox({{"fill", 0.0}, {"failure_code", "NETWORK_ERROR"}, {"latency", 0.1}});
    init_admob();
    auto ad = std::make_shared<admob::RewardedAd>("unit");
    std::string code;
    ad->OnAdFailedToLoad.add([&](admob::AdError e) { code = e.code; });
    ad->LoadAd({});
    step_seconds(0.5);
    EXPECT_EQ(code, "NETWORK_ERROR");
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(NetworksTest, LoadsBeforeInitialisationOrOfflineFail) {
    sandbox({{"latency", 0.1}});
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    std::string code;
    ad->OnAdFailedToLoad.add([&](admob::AdError e) { code = e.code; });
    // Initialize is left out on purpose. The refusal still arrives through the failure handler
    // while stepping, so a caller has one place to deal with failed loads.
    ad->LoadAd({});
    step_seconds(0.5);
    EXPECT_EQ(code, "NOT_INITIALIZED");

    offline_ = true;
    restart_app();
    admob::MobileAds::Initialize(nullptr);
    step_seconds(2);
    EXPECT_FALSE(nets().admob_ready) << "without internet the SDK never becomes ready";
}

TEST_F(NetworksTest, SameSeedSameOutcomes) {
    // Both runs have to begin with sandbox(), which must restart the sequence of draws; if the
    // second run carried on where the first stopped, the strings would differ.
    auto run = [this] {
        sandbox({{"fill", 0.5}, {"latency", 0.1}});
        init_admob();
        std::string outcome;
        for (int i = 0; i < 16; ++i) {
            auto ad = std::make_shared<admob::InterstitialAd>("u");
            ad->OnAdLoaded.add([&outcome] { outcome += "1"; });
            ad->OnAdFailedToLoad.add([&outcome](admob::AdError) { outcome += "0"; });
            ad->LoadAd({});
            // Twice the 0.1 s latency, so the answer arrives while its ad still exists and the
            // digits stay in the order of the loads.
            step_seconds(0.2);
        }
        return outcome;
    };
    const std::string a = run();
    const std::string b = run();
    EXPECT_EQ(a, b);
    // A string of sixteen equal digits would match itself without any draw being tested, so both
    // outcomes have to occur.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
}

TEST_F(NetworksTest, DestroyedAdSendsNothing) {
    sandbox({{"latency", 0.2}});
    init_admob();
    auto ad = std::make_shared<admob::InterstitialAd>("unit");
    int calls = 0;
    ad->OnAdLoaded.add([&] { ++calls; });
    ad->LoadAd({});
    // Destroyed with no step since LoadAd, so the answer is still 0.2 s away and has to be
    // dropped.
    ad->Destroy();
    step_seconds(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(NetworksTest, RewardedOverlayPaysOnlyWhenWatchedToTheEnd) {
    sandbox({{"latency", 0.1}, {"duration", 2.0}});
    init_admob();
    // The first round closes the ad after 1.0 s of its 2.0 s, the second after 2.1 s. The value of
    // `watch` is also the expected state of the overlay and of the sound.
    for (bool watch : {false, true}) {
        auto ad = std::make_shared<admob::RewardedAd>("unit");
        int rewards = 0, closed = 0;
        ad->OnUserEarnedReward.add([&](admob::Reward) { ++rewards; });
        ad->OnAdClosed.add([&] { ++closed; });
        ad->LoadAd({});
        step_seconds(0.3);
        ASSERT_TRUE(ad->IsLoaded());
        // The second time the game has paused its sound itself, and it stays paused after the ad.
        AudioListener::set_pause(watch);
        ad->Show();
        ASSERT_TRUE(wait_overlay(1));
        EXPECT_EQ(overlay()->title(), "Admob Rewarded");
        EXPECT_TRUE(AudioListener::pause()) << "the game's sound holds still under the ad";
        app().time().time_scale = 0.0f;  // the ad plays on while the game is paused
        if (watch) step_seconds(2.1);
        else step_seconds(1.0);
        EXPECT_EQ(overlay()->watched(), watch);
        close_overlay();
        step(2);
        EXPECT_EQ(overlay(), nullptr);
        // The ad has to put back the pause state it found. Simply switching the sound on again
        // would pass the first round and fail the second.
        EXPECT_EQ(AudioListener::pause(), watch);
        EXPECT_EQ(rewards, watch ? 1 : 0);
        // The close is reported in both rounds, so it does not tell whether a reward was earned.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(ad->IsLoaded()) << "a load is shown once";
        // Starts the clock again so that the second round begins as the first did.
        app().time().time_scale = 1.0f;
    }
}

TEST_F(NetworksTest, ShowFailuresFromTheSandbox) {
    sandbox({{"latency", 0.1}, {"show_failure", 1.0}, {"show_failure_code", "VIDEO_PLAYER_ERROR"}});
    init_admob();
    auto ad = std::make_shared<admob::RewardedAd>("unit");
    std::string code;
    ad->OnAdFailedToShow.add([&](admob::AdError e) { code = e.code; });
    // The load still succeeds, since show_failure affects presentation alone; the failure comes
    // from Show() and arrives in a different handler.
    ad->LoadAd({});
    step_seconds(0.3);
    ad->Show();
    step(2);
    EXPECT_EQ(code, "VIDEO_PLAYER_ERROR");
    EXPECT_EQ(overlay(), nullptr);
}

// Takes the initialisation, load and show callbacks in one object and keeps them as text in order
// of arrival, for example "show failed Rewarded_Android NOT_READY". Comparing the whole list
// therefore also catches extra or misplaced events. The message argument is dropped.
struct VideoNetRecorder : videonet::InitializationListener, videonet::LoadListener, videonet::ShowListener {
    std::vector<std::string> events;
    void OnInitializationComplete() override { events.push_back("init"); }
    void OnInitializationFailed(videonet::InitializationError e, const std::string&) override {
        events.push_back(std::string("init failed ") + videonet::name(e));
    }
    void OnVideoNetAdsAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void OnVideoNetAdsFailedToLoad(const std::string& p, videonet::LoadError e, const std::string&) override {
        events.push_back("load failed " + p + " " + videonet::name(e));
    }
    void OnVideoNetAdsShowFailure(const std::string& p, videonet::ShowError e, const std::string&) override {
        events.push_back("show failed " + p + " " + videonet::name(e));
    }
    void OnVideoNetAdsShowStart(const std::string& p) override { events.push_back("start " + p); }
    void OnVideoNetAdsShowClick(const std::string& p) override { events.push_back("click " + p); }
    void OnVideoNetAdsShowComplete(const std::string& p, videonet::CompletionState s) override {
        events.push_back("complete " + p + " " + videonet::name(s));
    }
};

TEST_F(NetworksTest, VideoNetInitialiseLoadShowSkipAndComplete) {
    sandbox({{"latency", 0.1}, {"init_latency", 0.1}, {"duration", 1.0}});
    auto rec = std::make_shared<VideoNetRecorder>();
    // Shown before Initialize on purpose; this produces the first entry of the expected list.
    videonet::Show("Rewarded_Android", rec);
    step(2);
    videonet::Initialize("1234", true, rec);
    step_seconds(0.3);
    videonet::Load("Rewarded_Android", rec);
    step_seconds(0.3);
    videonet::Show("Rewarded_Android", rec);
    ASSERT_TRUE(wait_overlay(1));
    // Half of the 1 s duration, so the close below is reported as SKIPPED.
    step_seconds(0.5);
    close_overlay();  // before the end: skipped
    step(2);
    videonet::Show("Rewarded_Android", rec);  // used up
    step(2);
    videonet::Load("Rewarded_Android", rec);
    step_seconds(0.3);
    videonet::Show("Rewarded_Android", rec);
    ASSERT_TRUE(wait_overlay(1));
    // A tap on the ad itself, in the middle of the screen, is a click; the game below takes none.
    tap(640, 360);
    step(2);
    EXPECT_EQ(overlay()->clicks(), 1);
    EXPECT_NE(overlay(), nullptr) << "a click does not close the ad";
    // Closing before this point would give SKIPPED and not COMPLETED.
    ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 5));
    // The close button, tapped where it is on the screen, closes the ad (and is no click on it).
    const glm::vec2 at = obj("AdOverlay/Panel/Close")->get_component<RectTransform>()->screen_rect().center();
    tap(at.x, at.y);
    step(2);
    EXPECT_EQ(overlay(), nullptr);
    // One show uses up one load, which is why NOT_READY stands between the skipped video and the
    // second "loaded". The single "click" entry proves that the tap on the close button was not
    // counted.
    const std::vector<std::string> want{"show failed Rewarded_Android NOT_INITIALIZED", "init", "loaded Rewarded_Android",
                                        "start Rewarded_Android", "complete Rewarded_Android SKIPPED",
                                        "show failed Rewarded_Android NOT_READY", "loaded Rewarded_Android",
                                        "start Rewarded_Android", "click Rewarded_Android", "complete Rewarded_Android COMPLETED"};
    EXPECT_EQ(rec->events, want);
}

TEST_F(NetworksTest, VideoNetListenerThatIsGoneIsNotCalled) {
    sandbox({{"init_latency", 0.1}, {"VideoNet", {{"init_failure", "AD_BLOCKER_DETECTED"}}}});
    auto rec = std::make_shared<VideoNetRecorder>();
    videonet::Initialize("1234", false, rec);
    step_seconds(0.3);
    ASSERT_EQ(rec->events, std::vector<std::string>{"init failed AD_BLOCKER_DETECTED"});
    auto gone = std::make_shared<VideoNetRecorder>();
    videonet::Load("Interstitial_Android", gone);
    // Gives up the test's reference while the load is unanswered. The steps below pass the moment
    // of the answer, when the network has to notice that the listener no longer exists.
    gone.reset();
    step_seconds(3);  // would crash if the stand-in held it raw
}

TEST_F(NetworksTest, BannerStripShowsHidesAndMeasuresInPixels) {
    sandbox({{"latency", 0.1}});
    init_admob();
    auto view = std::make_shared<admob::BannerView>("b", admob::AdSize::Banner(), admob::AdPosition::Top);
    view->LoadAd({});
    // Show() has not been called: a banner is hidden while it loads and appears by itself once the
    // load is answered.
    EXPECT_FALSE(view->visible());
    step_seconds(0.3);
    EXPECT_TRUE(view->visible());
    // 1280×720: two pixels per density-independent pixel.
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 640.0f);
    // A standard banner is 320 by 50 density-independent units, so at two pixels per unit it
    // measures 640 by 100.
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 100.0f);
    view->Hide();
    EXPECT_FALSE(view->visible());
    view->Show();
    EXPECT_TRUE(view->visible());
    view->Destroy();
    // The lookup comes one step later, to let the removal of the banner's object take effect.
    step(1);
    EXPECT_EQ(app().find_by_path("AdBanner"), nullptr);
}

}  // namespace
}  // namespace sy::test
