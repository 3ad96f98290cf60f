// What the player gets when a level cannot go on: a broken record is not played at all (a card says so and
// leads back to the hub), and a boss level whose moves run out with vehicles left fails with its panel
// and offers a revive that gives moves.
#include <nlohmann/json.hpp>

#include "core/level_load_failed.hpp"
#include "parkingjam/revive_controller.hpp"
#include "platform/ui/text.hpp"
#include "tests/parkingjam/parkingjam_support.hpp"
#include "tests/support/content_overlay.hpp"

namespace sy::test {
namespace {

class ParkingJamBrokenRecord : public WithContent<ParkingJamTest> {
protected:
    // The shipped content, but record `number` carries a field no record has.
    void break_record(int number) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "levels/parkingjam/level_%02d.json", number);
        nlohmann::json j = nlohmann::json::parse(ContentOverlay::shipped(rel));
        j["vehicleColours"] = 3;
        use_content({{rel, j.dump()}});
    }
};

TEST_F(ParkingJamBrokenRecord, ABrokenRecordIsNotPlayedAndTheCardLeadsBackToTheHub) {
    for (int number : {5, 1}) {
        break_record(number);
        SaveData::Instance().ParkingJamLevel = number;
        GameManager::Instance().Initialized = true;
        GameManager::Instance().isPortrait = true;
        app().device().set_orientation(Orientation::Portrait);
        ASSERT_TRUE(load_scene("ParkingJam")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([&] { return LevelLoadFailed::Shown(app()) != nullptr; }, 5.0)) << number;
        const std::string file = "level_0" + std::to_string(number) + ".json";
        EXPECT_EQ(log().count(file + ": level " + std::to_string(number) + ": field \"vehicleColours\": unknown field"), 1) << number;
        EXPECT_EQ(LevelLoadFailed::Shown(app())->detail, "parkingjam/" + file);
        // No other level is played in its place, under its caption.
        EXPECT_EQ(obj("Canvas/HUD/LevelBadge/LevelText")->get_component<Text>()->text, "LEVEL #  " + std::to_string(number));
        EXPECT_EQ(obj("Gameplay/Level/Vehicles")->child_count(), 0) << number;
        EXPECT_FALSE(SwipeManager::instance()->swipingEnabled);
        ASSERT_TRUE(click("LevelLoadFailed/Card/Back"));
        ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "MainMenu"; }, 8.0)) << number;
        EXPECT_FALSE(app().device().is_portrait());
        EXPECT_EQ(SaveData::Instance().ParkingJamLevel, number) << "a level that was never played is not skipped";
    }
}

class ParkingJamBoss : public ParkingJamTest {};

TEST_F(ParkingJamBoss, RunningOutOfMovesWithVehiclesLeftFailsAndARevivesGivesMoves) {
    start_level(10);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(level->isBossLevel);
    const LevelData rec = record(10);
    level->totalMoves = 1;
    swipe(*vehicles[static_cast<size_t>(rec.solution[0].vehicle)].get(), rec.solution[0].swipe);
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/FailPanel"); }, 15.0)) << "the last move was used and nothing happened";
    EXPECT_LT(level->vehiclesParked, level->totalVehicles);
    EXPECT_TRUE(level->outOfMoves);
    EXPECT_TRUE(panel_shown("Canvas/FailPanel/Card/Buttons/Retry"));
    ASSERT_TRUE(click("Canvas/FailPanel/Card/Buttons/Revive"));
    step(1);
    EXPECT_TRUE(panel_shown("Canvas/RevivePanel/Card/MovesButton"));
    EXPECT_FALSE(panel_shown("Canvas/RevivePanel/Card/ResetButton"));
    // The reward video pays out for the moves button.
    obj("Canvas/RevivePanel")->get_component<ReviveController>()->MovesReward();
    step_seconds(0.2);
    EXPECT_EQ(level->totalMoves, ReviveController::kExtraMoves);
    EXPECT_FALSE(panel_shown("Canvas/FailPanel"));
    EXPECT_FALSE(panel_shown("Canvas/RevivePanel"));
    EXPECT_TRUE(sm->swipingEnabled);
    EXPECT_FALSE(level->flag);
}

}  // namespace
}  // namespace sy::test
