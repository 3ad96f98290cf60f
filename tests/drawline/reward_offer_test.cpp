// The complete screen's rewarded interstitial offer: with the ad services running from an earlier scene
// (as after the consent scene), winning a level counts down, plays the ad and pays the level once more.
#include <nlohmann/json.hpp>

#include "ads/my_ads_manager.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/text.hpp"
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class DrawLineOffer : public DrawLineTest {
protected:
    // Both JSON files are written before restart_app, so the restarted app finds them in its data
    // directory. The preference and the ad objects come after the restart, since they belong to
    // the new app.
    void SetUp() override {
        DrawLineTest::SetUp();
        // The times are kept short for the waits below: a duration of 1.0 has to fit into the 5 s
        // allowed for watched().
        const nlohmann::json sandbox = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0},
                                        {"Admob", {{"app_open", {{"fill", 0.0}}}}}};
        write_text(data_.file("ad_sandbox.json"), sandbox.dump());
        const nlohmann::json remote = {{"BannerShow", true}, {"OnComplete", true}, {"AdaptiveBanner", true},
                                       {"ShowRewardedInterstitial", true}, {"AppOpenAd", true}, {"IsAdmobPriority", true}};
        write_text(data_.file("remote_config.json"), remote.dump());
        restart_app();
        app().prefs().set_int("rewardedInterstitial", 1);
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        // Ten seconds leave ample room for the 0.2 and 0.3 latencies. If the ad is still not
        // ready, the fatal assertion ends SetUp and GoogleTest skips the test body.
        step_seconds(10);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        ASSERT_TRUE(MyAdsManager::Instance()->isRewardedInterstitialAdReady());
    }
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    // Asks about the whole parent chain, so a child left active under a hidden Offer counts as
    // inactive. The path must name an existing object.
    bool active(const char* path) { return obj(path)->active_in_hierarchy(); }
};

TEST_F(DrawLineOffer, WatchingTheOfferToTheEndPaysTheLevelTwice) {
    start_level(2);
    draw_world_line(level_data(2)->referenceLine);
    ASSERT_TRUE(step_until([&] { return completed(); }, 14.0));
    // The level's own reward is paid before the offer appears: 200 for level 2, so the second
    // payment brings 400.
    EXPECT_EQ(SaveData::Instance().Coins, 200);
    ASSERT_TRUE(step_until([&] { return active("Canvas/CompletePanel/Offer/CountDown"); }, 2.0)) << "no offer";
    EXPECT_EQ(obj("Canvas/CompletePanel/Offer/CountDown/Count")->get_component<Text>()->text, "03");
    ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 4.0)) << "the ad did not start";
    ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 5.0));
    // The ad is still open here. The second payment must arrive once it has been watched, without
    // waiting for Close.
    step_seconds(0.3);
    EXPECT_EQ(SaveData::Instance().Coins, 400);
    EXPECT_TRUE(active("Canvas/CompletePanel/Offer/Reward"));
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    step(2);
    ASSERT_TRUE(click("Canvas/CompletePanel/Offer/Reward/Ok"));
    step(2);
    EXPECT_FALSE(active("Canvas/CompletePanel/Offer"));
    EXPECT_TRUE(active("Canvas/CompletePanel/Card/Next")) << "the complete card stays for the next level";
}

TEST_F(DrawLineOffer, SkippingTheOfferKeepsOneReward) {
    start_level(1);
    draw_world_line(level_data(1)->referenceLine);
    ASSERT_TRUE(step_until([&] { return completed(); }, 14.0));
    ASSERT_TRUE(step_until([&] { return active("Canvas/CompletePanel/Offer/CountDown"); }, 2.0));
    ASSERT_TRUE(click("Canvas/CompletePanel/Offer/CountDown/Skip"));
    // Three seconds cover a countdown that starts at 03, and the coins must still be level 1's
    // single 100.
    step_seconds(3);
    EXPECT_FALSE(active("Canvas/CompletePanel/Offer"));
    EXPECT_EQ(SaveData::Instance().Coins, 100);
}

}  // namespace
}  // namespace sy::test
