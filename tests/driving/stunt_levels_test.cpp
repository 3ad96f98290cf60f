// The autopilot drives every stunt and challenge level to its finish through the keyboard, as a player would.
#include <cstdio>

#include "driving/autopilot.hpp"
#include "driving/track_level.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/drive_support.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// The parameter pairs a folder under levels/ with a level number, so each level runs and fails as
// a test of its own.
class StuntLevelsTest : public ModesTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(StuntLevelsTest, TheAutopilotReachesTheFinish) {
    const auto [mode, n] = GetParam();
    char file[64];
    std::snprintf(file, sizeof file, "levels/%s/level_%02d.json", mode, n);
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + std::string(file) + R"("}]},
        )" + car_json() + R"(,
        {"name": "Bot", "components": [{"type": "Autopilot", "drive": true}]}]})"));
    app().system<Physics3D>().set_substeps(2);
    auto* track = obj("Level")->get_component<TrackLevel>();
    // A level that didn't build stops here with the builder's own error, before its spawn point
    // and line are used.
    ASSERT_TRUE(track->built()) << track->error();
    GameObject* car = obj("Car");
    car->set_position(obj("Level/SpawnPoint")->position());
    car->set_rotation(obj("Level/SpawnPoint")->rotation());
    // The car was just moved to the spawn, so physics gets 30 steps to act on it there before
    // control is handed over.
    step(30);
    car->get_component<VehicleController>()->SetCanControl(true);
    // The log line alone ends the wait early: a stuck or fallen car runs into the limit of 150.
    const bool done = step_until([&] { return log_has("game manager Task Complete called"); }, 150.0);
    EXPECT_TRUE(done) << file << ": car at " << car->position().x << "," << car->position().y << "," << car->position().z << " line index "
                      << obj("Bot")->get_component<Autopilot>()->line_index() << " of " << track->build().line.size();
}

// Range leaves out its end, so two folders times levels 1 to 15 give 30 tests.
INSTANTIATE_TEST_SUITE_P(Sets, StuntLevelsTest, ::testing::Combine(::testing::Values("gt_stunts", "challege"), ::testing::Range(1, 16)));

}  // namespace
}  // namespace sy::test
