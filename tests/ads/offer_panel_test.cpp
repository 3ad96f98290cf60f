// The rewarded interstitial: the manager's reward, skip and failure deliveries, and the level-complete
// offer panel built on them (countdown, skip, reward, plain interstitial fallback).
#include <chrono>
#include <thread>

#include "ads/ads_remote_config_manager.hpp"
#include "ads/interstitial_rewarded_work.hpp"
#include "core/game_manager.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

// Tests the rewarded interstitial through the level-complete screen run by
// InterstitialRewardedWork and, at the end, on the manager alone. panel_objects describes the
// screen, start loads it beside the manager and waits for the first ads, and open_offer activates
// it, which begins the countdown. The tests then skip, close, watch or fail the ad and read the
// result from the overlay's title, the panel's active objects and Counter. The panel's completion
// event calls Hit, so `hits` is the number of rewards paid. The type has to be registered before
// the scene is loaded.
class Counter : public Behaviour {
public:
    static void describe(Describe<Counter>& d) { d.op("Hit", &Counter::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};

const nlohmann::json kQuickInOfferPanel = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}, {"Admob", {{"app_open", {{"fill", 0.0}}}}}};

// Objects are referred to by their path from the root, so renaming one means changing the
// component's fields and the paths used in the tests as well. Spellings such as interstitailScreen
// and onRewardGrantedPanelOkClcik are lookup names and have to stay as they are.
nlohmann::json panel_objects() {
    using nlohmann::json;
    // Both buttons target Complete, the object that carries InterstitialRewardedWork, so `op` must
    // name one of that component's ops.
    auto button = [](const char* name, const char* op) {
        return json{{"name", name},
                    {"components", json::array({{{"type", "RectTransform"}},
                                                 {{"type", "Image"}},
                                                 {{"type", "Button"}, {"onClick", json::array({{{"target", "Complete"}, {"op", op}}})}}})}};
    };
    // Starts inactive so that the countdown does not run during the 10 s that start spends on
    // loading; activating it is what opens the offer.
    json complete = {
        {"name", "Complete"},
        {"active", false},
        {"components", json::array({{{"type", "Canvas"}},
                                    {{"type", "InterstitialRewardedWork"},
                                     {"interstitailScreen", "Complete/Offer"},
                                     {"rewardInterstitialCountDownPanel", "Complete/Offer/CountDown"},
                                     {"countDownText", "Complete/Offer/CountDown/Count"},
                                     {"rewardedPanel", "Complete/Offer/Reward"},
                                     {"oncompleteEvent", json::array({{{"target", "Coins"}, {"op", "Hit"}}})}}})},
        {"children", json::array({{{"name", "Offer"},
                                   {"active", false},
                                   {"children", json::array({{{"name", "CountDown"},
                                                              {"children", json::array({{{"name", "Count"},
                                                                                         {"components", json::array({{{"type", "RectTransform"}},
                                                                                                                     {{"type", "Text"}}})}},
                                                                                        button("Skip", "onSkipButtonClick")})}},
                                                             {{"name", "Reward"},
                                                              {"active", false},
                                                              {"children", json::array({button("Ok", "onRewardGrantedPanelOkClcik")})}}})}}})}};
    return json::array({{{"name", "RemoteConfig"}, {"components", json::array({{{"type", "AdsRemoteConfigManager"}}})}},
                        {{"name", "Coins"}, {"components", json::array({{{"type", "Counter"}}})}},
                        complete});
}

class OfferPanelTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sandbox(kQuickInOfferPanel);
    }
    void start(bool rewarded_interstitial_on = true) {
        app().types().add<Counter>("Counter");
        nlohmann::json remote = {{"BannerShow", true}, {"OnComplete", true}, {"AdaptiveBanner", true},
                                 {"ShowRewardedInterstitial", rewarded_interstitial_on}, {"AppOpenAd", true},
                                 {"IsAdmobPriority", true}, {"InterstitialGapSeconds", 0}};
        write_text(data_.file("remote_config.json"), remote.dump());
        // Stored under its preference name as well as served remotely, so the switch has the same
        // value before and after the fetch comes back. That is why this start, unlike a test of
        // the fetch itself, need not wait for it.
        app().prefs().set_int("rewardedInterstitial", rewarded_interstitial_on ? 1 : 0);
        ASSERT_TRUE(load_manager({}, panel_objects()));
        step_seconds(10);
    }
    int coins() { return obj("Coins")->get_component<Counter>()->hits; }
    // A missing object or text gives "(none)", so a wrong path shows up as a failed comparison and
    // not as a null access.
    std::string count_text() {
        GameObject* o = obj("Complete/Offer/CountDown/Count");
        Text* t = o ? o->get_component<Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    }
    // False when an ancestor is inactive too, not only the object itself. The path must exist,
    // since the result of obj is used unchecked.
    bool active(const char* path) { return obj(path)->active_in_hierarchy(); }
    // Shows the complete screen and waits for the offer's countdown to begin.
    void open_offer() {
        obj("Complete")->set_active(true);
        ASSERT_TRUE(step_until([this] { return active("Complete/Offer"); }, 2));
        EXPECT_EQ(count_text(), "03");
    }
};

TEST_F(OfferPanelTest, CountdownThenWatchedToTheEndGrantsTheRewardOnce) {
    start();
    ASSERT_TRUE(mgr().isRewardedInterstitialAdReady());
    open_offer();
    step_seconds(1.0);
    EXPECT_EQ(count_text(), "02");
    // The count goes from 03 to 02 in the first second and reaches 00 about two seconds later, so
    // 2.5 s leaves half a second to spare.
    ASSERT_TRUE(wait_overlay(2.5));
    EXPECT_EQ(overlay()->title(), "Admob Rewarded Interstitial");
    EXPECT_EQ(count_text(), "00");
    EXPECT_FALSE(active("Complete/Offer/CountDown"));
    ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 3));
    step_seconds(0.2);
    EXPECT_EQ(coins(), 1) << "delivered 0.1 s after the reward, while the ad is still up";
    EXPECT_TRUE(active("Complete/Offer/Reward"));
    EXPECT_TRUE(mgr().isRewardedInterstitialShown);
    // The panel takes itself off both lists once the reward has arrived; the close that follows
    // therefore cannot reach it as a skip.
    EXPECT_EQ(mgr().onRewardedInterstitialCompleteEvent.count(), 0);
    EXPECT_EQ(mgr().onRewardedInterstitialSkippedEvent.count(), 0);
    close_overlay();
    step_seconds(2);
    EXPECT_EQ(coins(), 1);
    // Does not match "Admob show Rewarded Interstitial", because the word after "show" differs.
    EXPECT_EQ(nets().count("Admob show Interstitial"), 0) << "no plain interstitial after a reward";
    ASSERT_TRUE(click("Complete/Offer/Reward/Ok"));
    step_seconds(1);
    EXPECT_FALSE(active("Complete/Offer"));
    EXPECT_TRUE(mgr().adaptiveBannerView) << "the adaptive banner comes up";
    EXPECT_GE(nets().count("Admob rewarded_interstitial load "), 2) << "reloaded after the reward";
}

TEST_F(OfferPanelTest, AScreenClosedDuringTheCountdownStopsListening) {
    start();
    open_offer();
    ASSERT_EQ(mgr().onRewardedInterstitialSkippedEvent.count(), 1);
    obj("Complete")->set_active(false);
    step(1);
    EXPECT_EQ(mgr().onRewardedInterstitialCompleteEvent.count(), 0);
    EXPECT_EQ(mgr().onRewardedInterstitialSkippedEvent.count(), 0);
    // Longer than the whole 3 s countdown, so a countdown still running would have shown its ad by
    // now.
    step_seconds(4);
    EXPECT_EQ(nets().count("Admob show Rewarded Interstitial"), 0) << "the countdown stopped with its screen";
    EXPECT_EQ(app().log().count_level(LogLevel::Error), 0);
    EXPECT_EQ(coins(), 0);
}

TEST_F(OfferPanelTest, SkipAtTwoStopsTheCountdownAndShowsAPlainInterstitial) {
    start();
    open_offer();
    step_seconds(1.0);
    ASSERT_EQ(count_text(), "02");
    ASSERT_TRUE(click("Complete/Offer/CountDown/Skip"));
    step(2);
    EXPECT_FALSE(active("Complete/Offer"));
    ASSERT_TRUE(wait_overlay(1));
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
    watch_and_close();
    step_seconds(3);
    // More than the two remaining seconds have passed since the skip, so a zero here means the
    // countdown really stopped.
    EXPECT_EQ(nets().count("Admob show Rewarded Interstitial"), 0);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(mgr().onRewardedInterstitialSkippedEvent.count(), 0);
    EXPECT_TRUE(mgr().adaptiveBannerView);
}

TEST_F(OfferPanelTest, ClosedEarlyCountsAsSkippedAndFallsBackToAnInterstitial) {
    start();
    open_offer();
    // Covers the 3 s countdown and returns as soon as the ad appears, which leaves the close below
    // ahead of the 1.0 s duration.
    ASSERT_TRUE(wait_overlay(4));
    close_overlay();  // before the reward
    ASSERT_TRUE(step_until([this] { return overlay() != nullptr; }, 2)) << "the plain interstitial follows";
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(mgr().isRewardedInterstitialShown);
}

TEST_F(OfferPanelTest, FailedPresentationIsASkipAndRetriesTheLoad) {
    // The ad loads normally and fails only when presented, so the offer still opens and counts
    // down. The call comes before start because it remakes the App, and start registers Counter
    // and loads the scene on the new one.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0},
             {"Admob", {{"app_open", {{"fill", 0.0}}}, {"rewarded_interstitial", {{"show_failure", 1.0}}}}}});
    start();
    open_offer();
    // Half a second past the end of the countdown, when the failed presentation has been reported.
    step_seconds(3.5);
    EXPECT_TRUE(log_has("Rewarded interstitial ad has failed to present."));
    EXPECT_EQ(mgr().rewardedInterstitialRequestCount, 1);
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
    EXPECT_EQ(coins(), 0);
}

TEST_F(OfferPanelTest, SwitchedOffRemotelyShowsAPlainInterstitialThenTheAdaptiveBanner) {
    start(false);
    // open_offer would fail here, as it waits for the offer panel and that never opens with the
    // switch off.
    obj("Complete")->set_active(true);
    step_seconds(0.9);
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(wait_overlay(0.5)) << "one second after the screen is shown";
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
    EXPECT_FALSE(active("Complete/Offer"));
    // The interstitial is still open at this point; the banner's half second does not wait for it
    // to be closed.
    step_seconds(0.6);
    EXPECT_TRUE(mgr().adaptiveBannerView) << "half a second later";
}

TEST_F(OfferPanelTest, ParkingJamFallbackUsesAdmobOnly) {
    GameManager::Instance().currentGameMode = GameMode::ParkingJam;
    start(false);
    // VideoNet still has its own interstitial to offer, so the missing overlay comes from the game
    // mode and not from a lack of ads.
    mgr().admobInterstitial.reset();  // nothing on Admob: no VideoNet fallback either
    obj("Complete")->set_active(true);
    step_seconds(3);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(nets().count("VideoNet show"), 0);
}

// At 2048 MB the rewarded interstitial is never loaded, so none is ready when the screen opens,
// and a plain interstitial is shown although the remote switch is on.
TEST_F(OfferPanelTest, LowMemoryDevicesNeverOfferTheRewardedInterstitial) {
    set_memory(2048);
    sandbox(kQuickInOfferPanel);
    start();
    EXPECT_EQ(nets().count("Admob rewarded_interstitial load "), 0);
    EXPECT_FALSE(mgr().isRewardedInterstitialAdReady());
    obj("Complete")->set_active(true);
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "Admob Interstitial");
}

// The manager alone.
TEST_F(OfferPanelTest, RewardWithNobodySubscribedGrantsNothingAndTheDismissalSkips) {
    start();
    auto* c = obj("Coins")->get_component<Counter>();
    // Here Hit listens for skips, so `hits` counts skip deliveries and not coins.
    mgr().onRewardedInterstitialSkippedEvent.add(*c, "Hit");
    mgr().ShowRewardedInterstitialAd();
    ASSERT_TRUE(wait_overlay(1));
    ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 3));
    step(2);
    // Watching to the end is not enough: with the completion list empty no grant is recorded, and
    // the close then counts as a skip.
    EXPECT_FALSE(mgr().isRewardedInterstitialGranted);
    close_overlay();
    step_seconds(0.3);
    EXPECT_EQ(c->hits, 1) << "the skipped subscriber hears of it";
    // The manager does not remove skip subscribers after a delivery. The panel tests end with an
    // empty list because the panel unsubscribes itself.
    EXPECT_EQ(mgr().onRewardedInterstitialSkippedEvent.count(), 1) << "the skipped list keeps its subscribers";
}

TEST_F(OfferPanelTest, DelayedDeliveriesWaitWhileTheGameIsPaused) {
    start();
    auto* c = obj("Coins")->get_component<Counter>();
    mgr().onRewardedInterstitialCompleteEvent.add(*c, "Hit");
    mgr().ShowRewardedInterstitialAd();
    ASSERT_TRUE(wait_overlay(1));
    // Stops game time but not the ad, which runs on real time and still reaches its reward. The
    // 0.1 s delay before the delivery is game time, so it waits for the scale to return to 1; 0.2
    // s is then enough. The ordinary rewarded video differs: its reward sets the time scale back
    // itself.
    app().time().time_scale = 0.0f;
    ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 3));
    step_seconds(1);
    EXPECT_EQ(c->hits, 0) << "counted in game time";
    app().time().time_scale = 1.0f;
    step_seconds(0.2);
    EXPECT_EQ(c->hits, 1);
}

}  // namespace
}  // namespace sy::test
