// Every race of the Hard set: the autopilot, through the keyboard, against three computer opponents on the
// track's waypoint path, finishes first. The winning margin is printed.
#include <cstdio>

#include "driving/autopilot.hpp"
#include "driving/rank_manager.hpp"
#include "driving/track_level.hpp"
#include "driving/vehicle_stats.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/drive_support.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// Races the autopilot against three spawned opponents, one track per parameter, and checks that it
// comes first. The scene is put together as JSON text, the player's car is set on the spawn point
// and released, and the test steps until the finish shows in the log. Time and remaining distances
// are read from the cars' VehicleStats at that moment, the rank a little later.
class HardRacesTest : public ModesTest, public ::testing::WithParamInterface<int> {};

TEST_P(HardRacesTest, TheBotWinsTheRace) {
    const int n = GetParam();
    char file[64];
    std::snprintf(file, sizeof file, "levels/hard/level_%02d.json", n);
    gm().currentGameMode = GameMode::Hard;
    std::string car = car_json();
    // The last bracket in the car's JSON closes its component list, so text inserted before it
    // adds one more component; the leading comma separates it from the one before.
    car.insert(car.rfind(']'), R"(, {"type": "VehicleStats", "racerName": "Bot"})");
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + std::string(file) + R"("},
            {"type": "TrackRacePath", "racePath": "Level/RacePath", "grid": "Level/Grid"}],
         "children": [{"name": "RacePath", "components": [{"type": "WaypointPath"}]},
                      {"name": "Grid", "children": [{"name": "Slot1"}, {"name": "Slot2"}, {"name": "Slot3"}]}]},
        {"name": "Opponents", "components": [{"type": "AiCarsSpawner", "ObjectsSpawnInfo": [
            {"objectToSpawn": "OpponentCar", "spawnPoint": "Level/Grid/Slot1"},
            {"objectToSpawn": "OpponentCar", "spawnPoint": "Level/Grid/Slot2"},
            {"objectToSpawn": "OpponentCar", "spawnPoint": "Level/Grid/Slot3"}]}]},
        {"name": "Ranks", "components": [{"type": "RankManager"}]},
        )" + car + R"(,
        {"name": "Bot", "components": [{"type": "Autopilot", "drive": true}]}]})"))
        << app().scenes().last_error();
    app().system<Physics3D>().set_substeps(2);
    auto* track = obj("Level")->get_component<TrackLevel>();
    ASSERT_TRUE(track->built()) << track->error();
    GameObject* player = obj("Car");
    // The car's JSON gives no position, so it is placed once the track is built. It then has 30
    // frames to settle before control is given.
    player->set_position(obj("Level/SpawnPoint")->position());
    player->set_rotation(obj("Level/SpawnPoint")->rotation());
    step(30);
    player->get_component<VehicleController>()->SetCanControl(true);
    const bool done = step_until([&] { return log_has("game manager Task Complete called"); }, 200.0);
    ASSERT_TRUE(done) << file << ": car at " << player->position().x << "," << player->position().z;
    auto* me = player->get_component<VehicleStats>();
    const float my_time = me->ElapsedTime();
    // How far the nearest opponent still is behind the bot, along the path, when the bot crosses the line.
    float nearest = 1e9f;
    // The value is used as the distance still to go: an opponent with 130 m left when the bot has
    // 10 m is 120 m behind. A negative result means that opponent is ahead.
    for (auto* s : app().find_objects_of_type<VehicleStats>())
        if (s != me) nearest = std::min(nearest, s->GetDistanceFromLastPoint() - me->GetDistanceFromLastPoint());
    step_seconds(0.2);
    EXPECT_EQ(me->rank, 1) << file;
    EXPECT_GT(nearest, 0.0f) << file << ": an opponent was ahead";
    std::printf("hard race %d: %.0f m won in %.1f s, the nearest opponent %.0f m behind\n", n, track->build().line.back().distance, my_time,
                nearest);
}

// Range leaves out its end, so this runs races 1 to 15, level_01.json to level_15.json.
INSTANTIATE_TEST_SUITE_P(Races, HardRacesTest, ::testing::Range(1, 16));

}  // namespace
}  // namespace sy::test
