// The back key (Escape): the topmost open handler takes each press, and every screen has a way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/back_key.hpp"
#include "drawline/drawline_game_play.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/scene/type_registry.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class Recorder : public Behaviour {
public:
    std::vector<std::string> calls;
    static void describe(Describe<Recorder>& d) { d.op("Named", &Recorder::named); }
    void named(const std::string& s) { calls.push_back(s); }
};

class BackKeyTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app().types().add<Recorder>("Recorder");
    }
    void press_back() { press_key("Escape"); }
};

TEST_F(BackKeyTest, TheLastOpenedHandlerTakesEachPressAlone) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Log", "components": [{"type": "Recorder"}]},
        {"name": "Screen", "components": [{"type": "BackKey", "onBack": [{"target": "Log", "op": "Named", "arg": "screen"}]}]},
        {"name": "Panel", "active": false, "components": [{"type": "BackKey", "closeSelf": true}]},
        {"name": "Dialog", "active": false, "components": [{"type": "BackKey", "onBack": [{"target": "Log", "op": "Named", "arg": "dialog"}]}]},
        {"name": "Loading", "active": false, "components": [{"type": "BackKey"}]}]})"));
    auto& calls = obj("Log")->get_component<Recorder>()->calls;
    step();
    press_back();
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});

    obj("Panel")->set_active(true);
    obj("Dialog")->set_active(true);
    press_back();  // the dialog, opened last
    obj("Dialog")->set_active(false);
    press_back();  // the panel closes itself
    EXPECT_FALSE(obj("Panel")->active_self());
    press_back();  // and the screen has the key again
    EXPECT_EQ(calls, (std::vector<std::string>{"screen", "dialog", "screen"}));

    // Not the game's while a full-screen ad shows.
    AdPresentation ad;
    ad.network = "Admob";
    ad.format = "Interstitial";
    ASSERT_TRUE(app().system<AdNetworks>().present(ad));
    press_back();
    EXPECT_EQ(calls.size(), 3u);
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    step(2);

    obj("Loading")->set_active(true);
    press_back();  // swallowed while loading
    EXPECT_EQ(calls.size(), 3u);
    obj("Loading")->set_active(false);

    // Held down is one press; nothing happens without one.
    auto& hooks = app().frame_start_hooks();
    hooks.push_back([this] { app().input().key("Escape", true); });
    step(5);
    hooks.pop_back();
    EXPECT_EQ(calls.size(), 4u);
}

// Every screen answers the back key: levels pause, the hub asks before leaving, the rest go to the hub.
TEST_F(BackKeyTest, EveryScreenHasAWayBack) {
    for (const char* scene : {"Car2dGame", "AdsDemo", "EffectsShowcase", "UiSample", "Sample3D"}) {
        SCOPED_TRACE(scene);
        restart_app();
        ASSERT_TRUE(load_scene(scene));
        step_seconds(0.5);
        press_back();
        step_seconds(1.5);
        EXPECT_EQ(app().scenes().active_name(), "MainMenu");
    }
    // The on-screen back buttons do the same.
    for (const char* scene : {"Car2dGame", "AdsDemo", "UiSample", "Sample3D", "EnvironmentShowcase"}) {
        SCOPED_TRACE(scene);
        restart_app();
        ASSERT_TRUE(load_scene(scene));
        step_seconds(0.5);
        const std::string path = std::string(scene == std::string("Sample3D") ? "HUD" : "Canvas") + "/Back";
        ASSERT_TRUE(click(path));
        step_seconds(1.5);
        EXPECT_EQ(app().scenes().active_name(), "MainMenu");
    }
}

// Every scene in content/scenes answers the back key: it leaves for another scene, opens something (a
// pause panel, an exit confirmation) or pauses. Scenes that only pass through are named with their reason.
TEST_F(BackKeyTest, EverySceneAnswersTheBackKey) {
    const std::map<std::string, std::string> pass_through = {
        {"Consent", "answered by its own buttons, then gone"},
        {"SplashScreen", "moves on by itself"},
        {"DummyPortrait", "the orientation switch moves on by itself"},
    };
    std::vector<std::string> silent;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(app().options().content_dir) / "scenes")) {
        const std::string scene = e.path().stem().string();
        if (e.path().extension() != ".json" || pass_through.count(scene)) continue;
        SCOPED_TRACE(scene);
        restart_app();
        ASSERT_TRUE(load_scene(scene));
        step_seconds(3.0);
        auto active_count = [this] {
            int n = 0;
            std::function<void(GameObject&)> walk = [&](GameObject& g) {
                if (!g.active_self()) return;
                ++n;
                for (const auto& k : g.children()) walk(*k);
            };
            for (const auto& r : app().roots()) walk(*r);
            return n;
        };
        const int objects = active_count();
        const int loads = app().scenes().loads_completed();
        press_back();
        step_seconds(2.0);
        const bool answered = app().scenes().loads_completed() != loads || app().scenes().active_name() != scene ||
                              app().time().time_scale == 0.0f || active_count() != objects;
        if (!answered) silent.push_back(scene);
    }
    EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
}

TEST_F(BackKeyTest, HubAsksBeforeLeavingAndPanelsCloseFirst) {
    ASSERT_TRUE(load_scene("MainMenu"));
    step_seconds(1.0);
    // A first visit opens the welcome card, which waits for its button.
    GameObject* welcome = obj("Canvas/WelcomePanel");
    ASSERT_NE(welcome, nullptr);
    if (welcome->active_in_hierarchy()) {
        press_back();
        EXPECT_TRUE(welcome->active_in_hierarchy());
        ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
        step_seconds(1.0);
    }
    // Whatever else the first visit opens (the daily calendar, then the profile prompt, one at a time) closes
    // with one press each: the window on top goes.
    auto open_panels = [this] {
        int n = 0;
        for (const auto& k : obj("Canvas")->children())
            if (k->active_self() && k->get_component<BackKey>() && k->name != "ExitDialogue") ++n;
        return n;
    };
    for (int presses = 0; open_panels() > 0 && presses < 6; ++presses) {
        BackKey* top = BackKey::top();
        ASSERT_NE(top, nullptr);
        GameObject* window = &top->game_object();
        press_back();
        step_seconds(0.5);
        EXPECT_FALSE(window->active_self()) << window->name << " stays open";
    }
    ASSERT_EQ(open_panels(), 0);
    GameObject* exit = obj("Canvas/ExitDialogue");
    ASSERT_NE(exit, nullptr);
    ASSERT_FALSE(exit->active_in_hierarchy());
    press_back();
    step_seconds(0.5);
    EXPECT_TRUE(exit->active_in_hierarchy()) << "the exit confirmation";
    press_back();
    step_seconds(0.5);
    EXPECT_FALSE(exit->active_in_hierarchy()) << "back again stays in the game";
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
}

TEST_F(BackKeyTest, DrawLinePausesResumesAndLeavesFromItsCards) {
    ASSERT_TRUE(load_scene("DrawLine"));
    step_seconds(1.0);
    Drawline_GamePlay* gp = obj("GamePlay")->get_component<Drawline_GamePlay>();
    press_back();
    EXPECT_TRUE(gp->isPaused);
    EXPECT_TRUE(obj("Canvas/PausePanel")->active_self());
    EXPECT_EQ(app().time().time_scale, 0.0f);
    press_back();
    EXPECT_FALSE(gp->isPaused);
    EXPECT_FALSE(obj("Canvas/PausePanel")->active_self());
    EXPECT_EQ(app().time().time_scale, 1.0f);

    gp->OnFailed();
    step_seconds(0.5);
    ASSERT_TRUE(obj("Canvas/FailedPanel")->active_self());
    press_back();
    EXPECT_FALSE(gp->isPaused) << "the failed card takes the key, not the level";
    step_seconds(2.0);
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
}

}  // namespace
}  // namespace sy::test
