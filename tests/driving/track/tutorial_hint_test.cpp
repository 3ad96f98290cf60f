// The tutorial hints of the first career level, seen through the HUD as the car drives it: each shows once,
// before its piece, and the objective comes back after it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "driving/level/autopilot.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class TutorialHintTest : public AppTest {};

TEST_F(TutorialHintTest, TheFirstLevelSaysSteerRightThenHoldNosOnceEach) {
    SaveData::Instance().megarampModeLevel = 1;
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::MegaRamp;
    gm.CurrentLevel = 1;
    gm.CurrentPlayer = 0;
    ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    const Text* hud = obj("Canvas/Hud/Instruction/Text")->get_component<Text>();
    std::vector<std::string> seen;  // each text the HUD line changed to
    ASSERT_TRUE(step_until([&] {
        if (seen.empty() || seen.back() != hud->text) seen.push_back(hud->text);
        return gm.GameStatus.has_value();
    }, 120.0));
    ASSERT_EQ(gm.GameStatus.value_or(""), "Complete");
    const auto count = [&](const std::string& t) { return std::count(seen.begin(), seen.end(), t); };
    EXPECT_EQ(count("Steer right!"), 1);
    EXPECT_EQ(count("Hold NOS!"), 1);
    const auto at = [&](const std::string& t) { return std::find(seen.begin(), seen.end(), t) - seen.begin(); };
    EXPECT_LT(at("Steer right!"), at("Hold NOS!"));
    // After them the objective is back.
    ASSERT_GT(at("Steer right!"), 0);
    ASSERT_LT(static_cast<size_t>(at("Hold NOS!")) + 1, seen.size());
    EXPECT_EQ(seen[static_cast<size_t>(at("Hold NOS!")) + 1], seen[static_cast<size_t>(at("Steer right!")) - 1]);
    EXPECT_EQ(seen[static_cast<size_t>(at("Steer right!")) - 1], "Drive to the finish line!");
    EXPECT_TRUE(log_has("Tutorial hint: Steer right!"));
}

}  // namespace
}  // namespace sy::test
