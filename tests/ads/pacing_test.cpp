// How often the full-screen ads the player did not ask for may come: none before a first finished level, one
// per gap (the remote switch, 60 s unless told), not both in the garage and the level grid of one visit; the
// stand-ins' "Ad shown: " line for each.
#include <chrono>
#include <thread>

#include "ads/ads_remote_config_manager.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

const nlohmann::json kQuickInPacing = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}, {"Admob", {{"app_open", {{"fill", 0.0}}}}}};

class PacingTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sandbox(kQuickInPacing);
        // A new player with the shipped pacing.
        SaveData::Instance().megarampModeLevel = 1;
        app().prefs().delete_key("InterstitialGapSeconds");
        ASSERT_TRUE(load_manager());
        step_seconds(10);
        ASSERT_TRUE(mgr().IsAdmobInterstitialLoaded());
    }
    int shown() {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.text.rfind("Ad shown: ", 0) == 0) ++n;
        return n;
    }
    // Asks for an interstitial; true if one came on screen (it is then watched and closed).
    bool ask(PlaceholderName placement, bool admob_only = false) {
        const int before = shown();
        if (admob_only) mgr().showOnlyAdmobInterstitial(placement);
        else Vela_AdsManager::ShowInterstitial(placement);
        if (!wait_overlay(1.0)) return false;
        EXPECT_EQ(shown(), before + 1);
        watch_and_close();
        step_seconds(2);  // the next interstitial loads
        return true;
    }
    // Moves to another scene, keeping the manager (a screen change of the game).
    void next_scene() {
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Screen"}]})"));
        step();
    }
};

TEST_F(PacingTest, NoInterstitialBeforeAFirstFinishedLevelOnEveryPath) {
    for (PlaceholderName p : {PlaceholderName::PlayerSelection, PlaceholderName::LevelSelection, PlaceholderName::OnFailed,
                              PlaceholderName::OnPause, PlaceholderName::OnComplete})
        EXPECT_FALSE(ask(p)) << placement_name(p);
    EXPECT_FALSE(ask(PlaceholderName::OnFailed, true)) << "the Admob-only path of Parking Jam";
    EXPECT_TRUE(log_has("Interstitial at OnFailed held back: no level finished yet"));
    EXPECT_EQ(shown(), 0);

    SaveData::Instance().DrawLineLevel = 2;  // a puzzle level counts as well
    EXPECT_TRUE(ask(PlaceholderName::OnFailed));
    EXPECT_TRUE(log_has("Ad shown: Interstitial, Admob, OnFailed"));
}

TEST_F(PacingTest, OneInterstitialPerGapAndTheSwitchAtZeroLetsEveryOneThrough) {
    SaveData::Instance().megarampModeLevel = 2;
    EXPECT_TRUE(ask(PlaceholderName::OnFailed));
    EXPECT_FALSE(ask(PlaceholderName::OnPause)) << "within 60 s of the last one";
    EXPECT_FALSE(ask(PlaceholderName::OnFailed, true));
    EXPECT_TRUE(log_has("Interstitial at OnPause held back: the last full-screen ad was "));
    step_seconds(57);
    EXPECT_TRUE(ask(PlaceholderName::OnPause)) << "60 s after the last one came up";

    app().prefs().set_int("InterstitialGapSeconds", 0);
    EXPECT_TRUE(ask(PlaceholderName::OnFailed));
    EXPECT_TRUE(ask(PlaceholderName::OnFailed));
}

TEST_F(PacingTest, TheGarageAndTheLevelGridOfOneVisitShowOneAtMost) {
    SaveData::Instance().megarampModeLevel = 2;
    app().prefs().set_int("InterstitialGapSeconds", 5);
    next_scene();  // the garage
    EXPECT_TRUE(ask(PlaceholderName::PlayerSelection));
    step_seconds(6);  // a long look at the cars
    next_scene();  // its level grid
    EXPECT_FALSE(ask(PlaceholderName::LevelSelection));
    EXPECT_TRUE(log_has("Interstitial at LevelSelection held back: one showed in the garage on the way here"));
    next_scene();  // a level
    next_scene();  // back in the garage: a new visit
    step_seconds(6);
    next_scene();
    EXPECT_TRUE(ask(PlaceholderName::LevelSelection)) << "none in the garage this time";
}

TEST_F(PacingTest, TheAppOpenAdCountsForTheGap) {
    SaveData::Instance().megarampModeLevel = 2;
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}});
    SaveData::Instance().megarampModeLevel = 2;
    app().prefs().delete_key("InterstitialGapSeconds");
    ASSERT_TRUE(load_manager());
    ASSERT_TRUE(wait_overlay(10));
    EXPECT_EQ(overlay()->title(), "Admob App Open");
    EXPECT_TRUE(log_has("Ad shown: App Open, Admob, AppOpenAd"));
    watch_and_close();
    step_seconds(2);
    EXPECT_FALSE(ask(PlaceholderName::OnPause));
}

TEST_F(PacingTest, EveryFullScreenAdWritesOneLineWithItsFormatNetworkAndPlacement) {
    SaveData::Instance().megarampModeLevel = 2;
    app().prefs().set_int("InterstitialGapSeconds", 0);
    ASSERT_TRUE(ask(PlaceholderName::LevelSelection));
    Vela_AdsManager::ShowRewardedVideo();
    watch_and_close();
    mgr().adPriority = AdPriority::VideoNet;
    ASSERT_TRUE(ask(PlaceholderName::OnComplete));
    std::vector<std::string> lines;
    for (const auto& line : log().lines())
        if (line.text.rfind("Ad shown: ", 0) == 0) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ad shown: Interstitial, Admob, LevelSelection", "Ad shown: Rewarded, Admob, onReward",
                                               "Ad shown: Interstitial, VideoNet, OnComplete"}));
}

// The remote switch: fetched, stored for the next start, and kept at 60 when the configuration lacks it.
TEST_F(AdsTest, TheGapIsARemoteSwitchThatKeepsItsDefaultWhenMissing) {
    for (const auto& [config, want] : std::vector<std::pair<std::string, int>>{{R"({"InterstitialGapSeconds": 0})", 0},
                                                                               {R"({"InterstitialGapSeconds": 90})", 90},
                                                                               {"{}", 60}}) {
        SCOPED_TRACE(config);
        restart_app();
        write_text(data_.file("remote_config.json"), config);
        ASSERT_TRUE(load_manager({}, nlohmann::json::array({{{"name", "RemoteConfig"}, {"components", {{{"type", "AdsRemoteConfigManager"}}}}}})));
        auto& service = app().system<RemoteConfigService>();
        for (int i = 0; i < 5000 && service.fetches_completed() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        step_seconds(2);
        ASSERT_GT(service.fetches_completed(), 0);
        EXPECT_EQ(AdsRemoteConfigManager::Instance()->InterstitialGapSeconds, want);
        EXPECT_EQ(app().prefs().get_int("InterstitialGapSeconds", -1), want);
    }
}

}  // namespace
}  // namespace sy::test
