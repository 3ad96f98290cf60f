// The hub as shipped: the one-time welcome, the profile line, the mode buttons and where they lead, and the
// loading view.
#include "menus/vela_main_menu.hpp"

#include <algorithm>
#include <string>

#include "platform/device/prefs.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

using MainMenuTest = MenuTest;

TEST_F(MainMenuTest, WelcomesANewPlayerOnceAndPaysTheWelcomeRewardOnce) {
    open_hub();
    EXPECT_TRUE(active("Canvas/WelcomePanel"));
    EXPECT_FALSE(active("Canvas/ProfileAskPanel")) << "it comes after the welcome card and the calendar";
    EXPECT_EQ(app().prefs().get_int("FIRST_TIME"), 1);
    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    click("Canvas/WelcomePanel/Card/Claim");  // a double tap reaches a panel that is closing
    EXPECT_EQ(SaveData::Instance().Coins, 1000);
    EXPECT_EQ(saved()["Coins"], 1000);
    EXPECT_EQ(text_of("Canvas/TopBar/Coins/Value"), "1000");
    step();
    EXPECT_FALSE(active("Canvas/WelcomePanel"));

    restart_app();
    open_hub();
    EXPECT_FALSE(active("Canvas/WelcomePanel"));
    EXPECT_FALSE(active("Canvas/ProfileAskPanel"));
    EXPECT_EQ(SaveData::Instance().Coins, 1000);
}

TEST_F(MainMenuTest, ShowsTheNameTrimmedInCapitalsAndTheChosenAvatar) {
    SaveData::Instance().playerName = "  émile ace\t";
    SaveData::Instance().playerAvatarIndex = 3;
    GameManager::Instance().Initialized = true;
    open_hub();
    EXPECT_EQ(text_of("Canvas/TopBar/Profile/Name"), "ÉMILE ACE");
    EXPECT_EQ(obj("Canvas/TopBar/Profile/Avatar")->get_component<Image>()->sprite, "textures/menus/avatar_3.png");
    // An index beyond the catalogue (an edited file) shows the first avatar rather than nothing.
    SaveData::Instance().playerAvatarIndex = 40;
    obj("Menu")->get_component<Vela_MainMenu>()->UpdateProfile();
    EXPECT_EQ(obj("Canvas/TopBar/Profile/Avatar")->get_component<Image>()->sprite, "textures/menus/avatar_0.png");
}

// Each mode button writes its mode and loads its scene behind the loading view; a scene this build does not
// have yet shows the "coming soon" toast and leaves everything as it was.
TEST_F(MainMenuTest, ModeButtonsLeadToTheirScenesOrSayComingSoon) {
    struct Case {
        int button;
        GameMode mode;
        const char* scene;
    } cases[] = {{0, GameMode::MegaRamp, "PlayerSelection"}, {1, GameMode::ClearLot, "ClearLot"},
                 {2, GameMode::DrawLine, "DrawLine"},        {3, GameMode::ParkingJam, "DummyPortrait"},
                 {4, GameMode::GT_STUNTS, "PlayerSelection"}, {5, GameMode::Challege, "PlayerSelection"},
                 {6, GameMode::Hard, "PlayerSelection"},     {7, GameMode::Parking, "PlayerSelection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        restart_app();
        GameManager::Instance().currentGameMode = GameMode::FREE;
        open_hub();
        Vela_MainMenu* menu = obj("Menu")->get_component<Vela_MainMenu>();
        const bool present = app().scenes().exists(c.scene) && (c.button != 3 || app().scenes().exists("ParkingJam"));
        menu->selectMode(c.button);
        if (!present) {
            EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::FREE);
            EXPECT_TRUE(active("Canvas/Toast"));
            EXPECT_EQ(text_of("Canvas/Toast"), "Coming soon!");
            EXPECT_FALSE(active("Canvas/LoadingScreen"));
            step_seconds(1.0);
            EXPECT_EQ(app().scenes().active_name(), "MainMenu");
            continue;
        }
        EXPECT_EQ(GameManager::Instance().currentGameMode, c.mode);
        EXPECT_EQ(GameManager::Instance().isPortrait, c.button == 3);
        EXPECT_TRUE(active("Canvas/LoadingScreen"));
        ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == c.scene; }, 3.0));
    }
}

// A second mode tap while the first mode's scene loads changes nothing: it once wrote its mode over the
// first, so the garage opened for career with a puzzle mode chosen and its Play button did nothing.
TEST_F(MainMenuTest, AModeTappedWhileAnotherLoadsIsIgnored) {
    open_hub();
    obj("Menu")->get_component<Vela_MainMenu>()->PlayBtn();
    step();
    ASSERT_TRUE(click("Canvas/ModePanel/Card/Modes/Mode0"));
    click("Canvas/ModePanel/Card/Modes/Mode1");
    click("Canvas/ModePanel/Card/Modes/Mode2");
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MegaRamp);
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "PlayerSelection"; }, 3.0));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MegaRamp);
    step_seconds(0.5);
    ASSERT_TRUE(click("Canvas/Play"));
    EXPECT_FALSE(log_has("Invalid Game Mode Selected"));
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 3.0));
}

TEST_F(MainMenuTest, AnUnknownModeNumberOnlyLogsAnError) {
    open_hub();
    obj("Menu")->get_component<Vela_MainMenu>()->selectMode(8);
    EXPECT_TRUE(log_has("Invalid Game Mode Selected"));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MegaRamp);
    EXPECT_FALSE(active("Canvas/LoadingScreen"));
}

TEST_F(MainMenuTest, LoadingBarFollowsTheLoad) {
    open_hub();
    obj("Menu")->get_component<Vela_MainMenu>()->load("DrawLine");
    float highest = 0.0f;
    bool saw_partial = false, rising = true;
    while (app().scenes().active_name() == "MainMenu" && app().time().unscaled_time < 5.0) {
        const float fill = obj("Canvas/LoadingScreen/FillBar")->get_component<Image>()->fillAmount;
        rising = rising && fill >= highest;
        highest = std::max(highest, fill);
        if (fill > 0.0f && fill < 0.9f) saw_partial = true;
        step();
    }
    EXPECT_EQ(app().scenes().active_name(), "DrawLine");
    EXPECT_TRUE(saw_partial);
    EXPECT_TRUE(rising);
}

TEST_F(MainMenuTest, ResetDiscardsAllProgress) {
    open_hub();
    SaveData::Instance().Coins = 777;
    SaveData::Instance().megarampModeLevel = 6;
    obj("Menu")->get_component<Vela_MainMenu>()->ResetSaveData();
    const auto file = saved();
    EXPECT_EQ(file["Coins"], 0);
    EXPECT_EQ(file["megarampModeLevel"], 1);
    EXPECT_EQ(text_of("Canvas/TopBar/Coins/Value"), "0");
}

// Coins won on the hub count up from the balance shown before, not from nothing.
TEST_F(MainMenuTest, TheCoinCounterCountsFromTheOldBalance) {
    open_hub();
    auto* menu = obj("Menu")->get_component<Vela_MainMenu>();
    SaveData::Instance().Coins = 1000;
    menu->UpdateCoins();
    SaveData::Instance().Coins = 1250;  // as the +250 coins video pays
    menu->CollectReward();
    int lowest = 1 << 30;
    for (int frame = 0; frame < 600 && text_of("Canvas/TopBar/Coins/Value") != "1250"; ++frame) {
        step();
        lowest = std::min(lowest, std::stoi(text_of("Canvas/TopBar/Coins/Value")));
    }
    EXPECT_GE(lowest, 1000);
    EXPECT_EQ(text_of("Canvas/TopBar/Coins/Value"), "1250");
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// A press of Escape as the platform gives it: down at the start of one frame, up at the next.
void press_escape(App& app) {
    for (bool down : {true, false}) {
        app.frame_start_hooks().push_back([&app, down] { app.input().key("Escape", down); });
        app.step_frame();
        app.frame_start_hooks().pop_back();
    }
}

TEST_F(MainMenuTest, EscapeClosesTheTopWindowAndOnTheBareHubAsksToExit) {
    open_hub();
    // A new player: the welcome card, then the calendar, then the profile prompt, one at a time.
    press_escape(app());
    EXPECT_TRUE(active("Canvas/WelcomePanel")) << "the welcome card waits for its claim";
    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    step(2);
    EXPECT_TRUE(active("Canvas/DailyPanel"));
    press_escape(app());
    EXPECT_FALSE(active("Canvas/DailyPanel"));
    step();
    EXPECT_TRUE(active("Canvas/ProfileAskPanel"));
    press_escape(app());
    EXPECT_FALSE(active("Canvas/ProfileAskPanel"));
    EXPECT_FALSE(active("Canvas/ExitDialogue"));
    press_escape(app());
    EXPECT_TRUE(active("Canvas/ExitDialogue"));
    press_escape(app());
    EXPECT_FALSE(active("Canvas/ExitDialogue"));
    EXPECT_FALSE(app().quit_requested());

    ASSERT_TRUE(click("Canvas/Play"));
    step();
    press_escape(app());
    EXPECT_FALSE(active("Canvas/ModePanel"));
}

TEST_F(MainMenuTest, EscapeInTheGarageAndTheGridGoesBack) {
    ASSERT_TRUE(load_scene("PlayerSelection"));
    step_seconds(1.0);
    press_escape(app());
    step(2);
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
    ASSERT_TRUE(load_scene("LevelSelection"));
    step_seconds(1.5);
    press_escape(app());
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "PlayerSelection"; }, 2.0));
}

}  // namespace
}  // namespace sy::test
