// A new player's first launch with the ad stand-ins as shipped, played as a player would: the consent, the
// hub's windows, the mode panel, the garage, the level grid, career level 1 driven to its finish by the
// autopilot, and on into level 2. The full-screen ads are counted from the stand-ins' "Ad shown: " lines.
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "driving/level/autopilot.hpp"
#include "menus/menu_panel.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class FirstLaunchAds : public AppTest {
protected:
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    bool active(const std::string& path) {
        GameObject* o = obj(path);
        return o && o->active_in_hierarchy();
    }
    // Steps until `done`, closing each full-screen ad once it can be (after its countdown), as a player does,
    // and noting what was open under it when it came.
    bool play_until(const std::function<bool()>& done, double max_seconds) {
        return step_until([&] {
            if (AdOverlay* o = overlay()) {
                if (o != seen_) {
                    seen_ = o;
                    for (const MenuPanel* p : app().find_objects_of_type<MenuPanel>())
                        covered_.push_back(o->title() + " over " + p->game_object().name);
                }
                if (o->watched()) click("AdOverlay/Panel/Close");
                return false;
            }
            return done();
        }, max_seconds);
    }
    // Waits for the object, then presses it.
    void press(const std::string& path, double max_seconds = 15.0) {
        ASSERT_TRUE(play_until([&] { return active(path); }, max_seconds)) << path << " never came";
        ASSERT_TRUE(click(path)) << path;
        step();
    }
    std::vector<std::string> shown() {
        std::vector<std::string> lines;
        for (const auto& line : log().lines())
            if (line.text.rfind("Ad shown: ", 0) == 0) lines.push_back(line.text);
        return lines;
    }
    const AdOverlay* seen_ = nullptr;
    std::vector<std::string> covered_;
};

TEST_F(FirstLaunchAds, ToLevelTwoWithOneFullScreenAdThatCoversNoWindow) {
    ASSERT_TRUE(load_scene("Consent")) << app().scenes().last_error();
    press("Canvas/Dialog/Yes");
    ASSERT_TRUE(play_until([&] { return log_has("Main menu ready"); }, 15.0));
    press("Canvas/WelcomePanel/Card/Claim", 20.0);
    press("Canvas/DailyPanel/Card/Claim");
    press("Canvas/CollectPanel/Card/Ok");
    press("Canvas/ExtraDayOffer/Card/Close");
    press("Canvas/DailyPanel/Card/Close");
    press("Canvas/ProfileAskPanel/Card/Later");
    press("Canvas/Play");
    press("Canvas/ModePanel/Card/Modes/Mode0");
    ASSERT_TRUE(play_until([&] { return app().scenes().active_name() == "PlayerSelection"; }, 15.0));
    step_seconds(2.0);  // a look at the cars
    press("Canvas/Play");
    ASSERT_TRUE(play_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 15.0));
    step_seconds(1.0);
    press("Canvas/MegaRmapModeLevels/Card/Scroller/1");
    ASSERT_TRUE(play_until([&] { return app().scenes().active_name() == "GamePlay" && obj("Autopilot"); }, 15.0));
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    ASSERT_TRUE(play_until([&] { return active("Canvas/Dialogs/MegaRampComplete"); }, 240.0)) << "level 1 not finished";
    step_seconds(3.0);
    press("Canvas/Dialogs/MegaRampComplete/Card/Buttons/Next");
    ASSERT_TRUE(play_until([&] { return GameManager::Instance().CurrentLevel == 2 && active("Levels/MegaRamp/Level 2"); }, 15.0));
    play_until([] { return false; }, 10.0);  // level 2 under way

    // The app-open ad at the start, on the bare hub; no interstitial on the way into level 1.
    EXPECT_EQ(shown(), std::vector<std::string>{"Ad shown: App Open, Admob, AppOpenAd"});
    EXPECT_EQ(covered_, std::vector<std::string>{}) << "a full-screen ad over a window";
    EXPECT_EQ(SaveData::Instance().megarampModeLevel, 2);
}

}  // namespace
}  // namespace sy::test
