/*
 * Drives levels with the autopilot in a minimal scene of physics settings, track, car and bot, and
 * waits for the finish to be reported. Each test loads the scene, puts the car on the level's
 * spawn point, lets 30 steps pass and only then hands over control, after which the bot works the
 * car through the same input keys a player uses. Success is read from a line in the log, while the
 * GameManager singleton tells whether the run ended in some other way.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/game_manager.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/track/track_level.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/drive_support.hpp"

namespace sy {
namespace {

// The car on a bare level (no controller, no countdown): the quickest proof that the tuning and the
// autopilot carry a level's pieces; the full levels are won through the GamePlay scene in levels_test.
class TrackDriveTest : public test::AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrackDriveTest, AutopilotDrivesTheTrackToTheFinish) {
    char file[64];
    std::snprintf(file, sizeof file, "levels/megaramp/level_%02d.json", GetParam());
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Physics", "components": [{"type": "PhysicsSettings3D", "substeps": 2}]},
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + std::string(file) + R"("}]},
        )" + test::car_json() + R"(,
        {"name": "Bot", "components": [{"type": "Autopilot", "drive": true}]}]})"));
    auto* track = obj("Level")->get_component<TrackLevel>();
    // Checked before the spawn point is used, so a level that does not build fails with the
    // builder's own message.
    ASSERT_TRUE(track->built()) << track->error();
    GameObject* car = obj("Car");
    car->set_position(obj("Level/SpawnPoint")->position());
    car->set_rotation(obj("Level/SpawnPoint")->rotation());
    step(30);
    car->get_component<VehicleController>()->SetCanControl(true);
    auto* bot = obj("Bot")->get_component<Autopilot>();
    // Waits for either ending, so a run that sets a game status stops at once instead of using up
    // the 150 seconds.
    const bool done = step_until([&] { return log_has("game manager Task Complete called") || GameManager::Instance().GameStatus; }, 150.0);
    // A time-out leaves done false and any game status counts as a failure, so only the logged
    // finish passes. The text after it is put together only on failure and tells where on the line
    // and on which piece the car stood.
    EXPECT_TRUE(done && !GameManager::Instance().GameStatus) << "car at " << car->position().x << "," << car->position().y << ","
                                                             << car->position().z << " line index " << bot->line_index() << " of "
                                                             << track->build().line.size() << " piece "
                                                             << track->build().line[static_cast<size_t>(bot->line_index())].piece;
}

// The upper end of Range is not included, so this makes one test for each of the levels 1 to 15.
INSTANTIATE_TEST_SUITE_P(MegaRamp, TrackDriveTest, ::testing::Range(1, 16));

// Another window taking the focus lets go of every held key; the autopilot presses its keys again instead of
// leaving the car standing on the road.
using AutopilotFocusTest = test::AppTest;
TEST_F(AutopilotFocusTest, TheAutopilotDrivesOnAfterTheWindowLosesItsFocus) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Physics", "components": [{"type": "PhysicsSettings3D", "substeps": 2}]},
        {"name": "Level", "components": [{"type": "TrackLevel", "file": "levels/megaramp/level_01.json"}]},
        )" + test::car_json() + R"(,
        {"name": "Bot", "components": [{"type": "Autopilot", "drive": true}]}]})"));
    GameObject* car = obj("Car");
    car->set_position(obj("Level/SpawnPoint")->position());
    car->set_rotation(obj("Level/SpawnPoint")->rotation());
    step(30);
    car->get_component<VehicleController>()->SetCanControl(true);
    step_seconds(1.0);
    // The gas must be held before the keys are released, or finding it held afterwards would not
    // show that it was pressed again.
    ASSERT_TRUE(app().input().get_key("Up")) << "the autopilot should be on the gas at the start";
    // Stands in for the loss of focus by letting go of every key at once, without a real window
    // event.
    app().input().release_all();
    step(3);
    EXPECT_TRUE(app().input().get_key("Up")) << "the gas was not pressed again after the focus loss";
    // Driving on to the finish shows that the bot kept full control, and did not just press the
    // gas once more.
    EXPECT_TRUE(step_until([&] { return log_has("game manager Task Complete called"); }, 150.0));
}

}  // namespace
}  // namespace sy
