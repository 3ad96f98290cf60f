// The complete screen's rewarded interstitial offer, with the ad services running from an earlier scene:
// winning a level counts down, plays the ad and pays the level once more, once. Pausing shows an
// interstitial.
#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/text.hpp"
#include "tests/clearlot/clearlot_support.hpp"

namespace sy::test {
namespace {

class ClearLotOffer : public ClearLotTest {
protected:
    // Leaves the ad services running with a rewarded interstitial loaded, as an earlier scene
    // would. The sandbox and remote config files are written before restart_app, so the new run
    // finds them when it starts.
    void SetUp() override {
        ClearLotTest::SetUp();
        const nlohmann::json sandbox = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0},
                                        {"Admob", {{"app_open", {{"fill", 0.0}}}}}};
        write_text(data_.file("ad_sandbox.json"), sandbox.dump());
        const nlohmann::json remote = {{"BannerShow", true}, {"OnComplete", true}, {"OnFailed", true}, {"AdaptiveBanner", true},
                                       {"ShowRewardedInterstitial", true}, {"AppOpenAd", true}, {"IsAdmobPriority", true}};
        write_text(data_.file("remote_config.json"), remote.dump());
        restart_app();
        // Set on the restarted app and before the scene creates the ads manager.
        app().prefs().set_int("rewardedInterstitial", 1);
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        // Far longer than the sandbox latencies of 0.2 s and 0.3 s, so start-up and loading are
        // over before the level begins.
        step_seconds(10);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        // Rules out a missing ad as the reason when a test later sees no offer.
        ASSERT_TRUE(MyAdsManager::Instance()->isRewardedInterstitialAdReady());
    }
    // Null while no ad is showing; the tests wait on that to notice the start of one.
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
};

TEST_F(ClearLotOffer, WatchingTheOfferToTheEndPaysTheLevelTwiceAndOnlyOnce) {
    start_level(2);
    bot::LotBot player(app());
    ASSERT_TRUE(step_until([&] { return completed(); }, 30.0));
    EXPECT_EQ(SaveData::Instance().Coins, 200);
    ASSERT_TRUE(step_until([&] { return active("Canvas/LevelComplete/Offer/CountDown"); }, 2.0)) << "no offer";
    EXPECT_EQ(obj("Canvas/LevelComplete/Offer/CountDown/Count")->get_component<Text>()->text, "03");
    // The countdown starts at 03, so the limit of 4 s leaves it room to run out.
    ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 4.0)) << "the ad did not start";
    ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 5.0));
    step_seconds(0.3);
    // Level 2 pays 200 when won and the same again for the ad: 400. It is paid once the ad has
    // been watched, before the overlay is closed.
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_TRUE(active("Canvas/LevelComplete/Offer/Reward"));
    // The panel's event fired once; a second pay-out call (a handler bound twice) pays nothing more.
    lm->RrewardedInterCompleted();
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    // The overlay lies over the panel, so it is closed before Ok is clicked.
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    step(2);
    ASSERT_TRUE(click("Canvas/LevelComplete/Offer/Reward/Ok"));
    step(2);
    EXPECT_FALSE(active("Canvas/LevelComplete/Offer"));
    EXPECT_TRUE(active("Canvas/LevelComplete/Card/Next"));
}

TEST_F(ClearLotOffer, PausingShowsAnInterstitialOverThePausedLot) {
    start_level(2);  // a player who has finished a level (before that no interstitial comes at all)
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    EXPECT_EQ(app().time().time_scale, 0.0f);
    ASSERT_TRUE(step_until_real(app(), [&] { return overlay() != nullptr; }, 5.0)) << "no interstitial";
    EXPECT_TRUE(active("Canvas/PausePanel"));
}

}  // namespace
}  // namespace sy::test
