// Into Clear Lot: from the hub's mode panel, and as the first scene of a run (it loads the save itself).
#include "tests/clearlot/clearlot_support.hpp"

namespace sy::test {
namespace {

class ClearLotEntry : public ClearLotTest {};

TEST_F(ClearLotEntry, TheHubsClearLotButtonLoadsTheScene) {
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
    step_seconds(1.0);
    GameObject* button = obj("Canvas/ModePanel/Card/Modes/Mode1");
    ASSERT_NE(button, nullptr);
    // Opens the button and every parent above it, so the click does not depend on which hub panel
    // is showing.
    for (GameObject* g = button; g; g = g->parent()) g->set_active(true);
    ASSERT_TRUE(click("Canvas/ModePanel/Card/Modes/Mode1"));
    // The scene name alone is not enough: the manager must exist too before the checks below.
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "ClearLot" && LotManager::instance(); }, 10.0));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::ClearLot);
    EXPECT_TRUE(active("Levels/Level 1"));
}

TEST_F(ClearLotEntry, AsTheFirstSceneItLoadsTheSaveAndPlaysItsLevel) {
    SaveData::Instance().ClearLotLevel = 5;
    SaveData::Instance().Coins = 70;
    Vela_SaveLoad::SaveProgress();
    restart_app();
    // Guards the test itself: the new run has loaded nothing yet, so the flag found true further
    // down was set by the scene.
    ASSERT_FALSE(GameManager::Instance().Initialized);
    ASSERT_TRUE(load_scene("ClearLot")) << app().scenes().last_error();
    step(1);
    ASSERT_NE(LotManager::instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    // The save counts levels from 1, currentLevel from 0: stored 5 is index 4 and is shown as
    // "Level 5".
    EXPECT_EQ(LotManager::instance()->currentLevel, 4);
    EXPECT_EQ(LotManager::instance()->levelTextShown, "Level 5");
    EXPECT_EQ(SaveData::Instance().Coins, 70);
}

}  // namespace
}  // namespace sy::test
