// The hub's windows that open by themselves: the start-up's app-open ad first, then the welcome card, the
// daily calendar (its claim's result before the extra-day offer) and the profile prompt, one at a time.
#include "ads/my_ads_manager.hpp"
#include "menus/menu_panel.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

class StartWindowsTest : public MenuTest {
protected:
    // The ad services start as the splash starts them, and the hub comes up a second later.
    void launch(const std::string& sandbox) {
        write_text(data_.file("ad_sandbox.json"), sandbox);
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        step_seconds(1.0);
        open_hub();
    }
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    std::vector<std::string> open_windows() {
        std::vector<std::string> names;
        for (const MenuPanel* p : app().find_objects_of_type<MenuPanel>()) names.push_back(p->game_object().name);
        return names;
    }
    int ads_shown() {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.text.rfind("Ad shown: ", 0) == 0) ++n;
        return n;
    }
};

TEST_F(StartWindowsTest, TheAppOpenAdComesFirstThenEachWindowInTurn) {
    launch(R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0, "Admob": {"app_open": {"fill": 1.0}}})");
    // No window opens while the app-open ad may still come, so none is under it when it does.
    ASSERT_TRUE(step_until([&] {
        EXPECT_EQ(open_windows(), std::vector<std::string>{}) << "a window before the app-open ad";
        return overlay() != nullptr;
    }, 10.0));
    EXPECT_EQ(overlay()->title(), "Admob App Open");
    ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 3.0));
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    ASSERT_TRUE(step_until([&] { return active("Canvas/WelcomePanel"); }, 1.0)) << "the welcome card after the ad";
    EXPECT_EQ(open_windows(), std::vector<std::string>{"WelcomePanel"});

    // Its CLAIM is the player's to press: nothing covers it.
    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    EXPECT_EQ(SaveData::Instance().Coins, 1000);
    ASSERT_TRUE(step_until([&] { return active("Canvas/DailyPanel"); }, 1.0));
    EXPECT_EQ(open_windows(), std::vector<std::string>{"DailyPanel"});

    // The claim's result first; the extra-day offer once it is closed.
    ASSERT_TRUE(click("Canvas/DailyPanel/Card/Claim"));
    step_seconds(1.0);
    EXPECT_TRUE(active("Canvas/CollectPanel"));
    EXPECT_FALSE(active("Canvas/ExtraDayOffer")) << "not over the result of the claim";
    ASSERT_TRUE(click("Canvas/CollectPanel/Card/Ok"));
    ASSERT_TRUE(step_until([&] { return active("Canvas/ExtraDayOffer"); }, 1.0));
    ASSERT_TRUE(click("Canvas/ExtraDayOffer/Card/Close"));
    step();
    EXPECT_FALSE(active("Canvas/ProfileAskPanel")) << "the calendar is still open";
    ASSERT_TRUE(click("Canvas/DailyPanel/Card/Close"));
    ASSERT_TRUE(step_until([&] { return active("Canvas/ProfileAskPanel"); }, 1.0));
    EXPECT_EQ(open_windows(), std::vector<std::string>{"ProfileAskPanel"});
    EXPECT_EQ(ads_shown(), 1);
}

TEST_F(StartWindowsTest, AWindowOpenedBeforeTheAppOpenAdHoldsItBack) {
    launch(R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0, "Admob": {"app_open": {"fill": 1.0}}})");
    ASSERT_TRUE(click("Canvas/TopBar/Settings"));
    step_seconds(12);
    EXPECT_EQ(overlay(), nullptr) << "no app-open ad over the settings";
    EXPECT_TRUE(log_has("App-open ad held back: the screen has a window open"));
    EXPECT_FALSE(active("Canvas/WelcomePanel")) << "not over the settings either";
    ASSERT_TRUE(click("Canvas/SettingsWindow/Card/Close"));
    ASSERT_TRUE(step_until([&] { return active("Canvas/WelcomePanel"); }, 1.0));
    EXPECT_EQ(ads_shown(), 0);
}

TEST_F(StartWindowsTest, ASlowAppOpenAdIsGivenUpAndNeverLandsOnAWindow) {
    launch(R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0, "Admob": {"app_open": {"fill": 1.0, "latency": 30.0}}})");
    ASSERT_TRUE(step_until([&] { return active("Canvas/WelcomePanel"); }, 10.0)) << "the windows wait 8 s at most";
    step_seconds(30);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(ads_shown(), 0);
}

}  // namespace
}  // namespace sy::test
