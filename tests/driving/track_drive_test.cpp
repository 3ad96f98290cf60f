/*
 * Loads one track level with a car and an autopilot, hands the car over at the spawn point, and
 * passes if the game manager logs task completion within the time limit.
 */
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "driving/autopilot.hpp"
#include "driving/track_level.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/drive_support.hpp"

namespace sy {
namespace {

using TrackDriveTest = test::AppTest;

TEST_F(TrackDriveTest, AutopilotDrivesALevelToTheFinish) {
    const std::string level = "levels/megaramp/level_01.json";
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + level + R"("}]},
        )" + test::car_json() + R"(,
        {"name": "Bot", "components": [{"type": "Autopilot", "drive": true}]}]})"));
    app().system<Physics3D>().set_substeps(2);
    auto* track = obj("Level")->get_component<TrackLevel>();
    // Must hold before the lines below: the scene text declares no SpawnPoint, so that child
    // exists only once the track is built.
    ASSERT_TRUE(track->built()) << track->error();
    GameObject* car = obj("Car");
    car->set_position(obj("Level/SpawnPoint")->position());
    car->set_rotation(obj("Level/SpawnPoint")->rotation());
    // The car gets 30 steps at its new pose before control is enabled, so driving starts from
    // there.
    step(30);
    car->get_component<VehicleController>()->SetCanControl(true);
    // The finish is detected by log text alone, so rewording that message makes this wait run out.
    const bool done = step_until([&] { return log_has("game manager Task Complete called"); }, 90.0);
    EXPECT_TRUE(done) << "car at " << car->position().x << "," << car->position().y << "," << car->position().z << " line index "
                      << obj("Bot")->get_component<Autopilot>()->line_index() << " of " << track->build().line.size();
}

}  // namespace
}  // namespace sy
