/*
 * Plays each MegaRamp level from 1 to 15 as a full run and follows its reward to the end. Known
 * progress is saved first, then the scene loads and the autopilot drives until a dialog ends the
 * run. The total is then compared in the controller, in the dialog's text and in the save file.
 * The built track supplies the fixed reward, the par and the piece named when a run is lost.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/track/track_level.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/ui/text.hpp"
#include "tests/driving/level/par_check.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Every shipped MegaRamp level, played from the loading screen through the cut-scene and the countdown to
// the completion dialog by the autopilot pressing the keys; the coins and the raised level must reach the
// save file.
class MegaRampLevelTest : public test::AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(MegaRampLevelTest, AutopilotWinsTheLevelAndTheProgressIsSaved) {
    const int level = GetParam();
    SaveData& save = SaveData::Instance();
    save.megarampModeLevel = level;
    save.Coins = 500;
    Vela_SaveLoad::SaveProgress();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::MegaRamp;
    gm.CurrentLevel = level;
    gm.CurrentPlayer = 0;
    ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    auto* gc = app().find_object_of_type<Vela_GameController>();
    ASSERT_NE(gc, nullptr);

    // The last level ends in a dialog of its own; waiting for the usual one there would use up the
    // whole time limit.
    const bool last = level == 15;
    const std::string dialog = last ? "Canvas/Dialogs/FinalComplete" : "Canvas/Dialogs/MegaRampComplete";
    // The fail dialog also ends the wait, so a lost run is reported at once and not after 240 s.
    const bool won = step_until([&] { return obj(dialog)->active_self() || obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 240.0);
    ASSERT_TRUE(won) << "no dialog; status " << gm.GameStatus.value_or("none");
    const auto* track = obj("Levels/MegaRamp/Level " + std::to_string(level))->get_component<TrackLevel>();
    // The index points into the track's driving line, whose entry there tells which piece the car
    // had reached.
    const int at = obj("Autopilot")->get_component<Autopilot>()->line_index();
    ASSERT_TRUE(obj(dialog)->active_self()) << "the level was lost on piece " << track->build().line[static_cast<size_t>(at)].piece;
    // The fixed part of the total: a reward of 100 with 20 coins collected gives 120, and the save
    // file must then hold 620.
    const int reward = track->build().coinsReward;
    step_seconds(8.0);  // the counters count up
    EXPECT_EQ(gc->total_reward(), reward + gc->collected_coins());
    EXPECT_GT(gc->collected_coins(), 0);
    EXPECT_EQ(obj(dialog + "/Card/TotalCoinsValueRow/TotalCoinsValue")->get_component<Text>()->text, std::to_string(gc->total_reward()));

    const auto saved = nlohmann::json::parse(test::read_text(Vela_SaveLoad::GetSavePath()));
    EXPECT_EQ(saved["Coins"].get<int>(), 500 + gc->total_reward());
    EXPECT_EQ(saved["megarampModeLevel"].get<int>(), level + 1);  // the last level too: recorded as passed
    test::expect_expert_takes_par(GameMode::MegaRamp, level, track->build().par);
}

// The end of Range is excluded, so 16 stops at level 15. The test names count from 0: the one
// ending in /0 plays level 1.
INSTANTIATE_TEST_SUITE_P(Shipped, MegaRampLevelTest, ::testing::Range(1, 16));

}  // namespace
}  // namespace sy
