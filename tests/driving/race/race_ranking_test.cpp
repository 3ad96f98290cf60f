/*
 * Loads small JSON worlds and steps them frame by frame to check how racers are spawned, tracked
 * along waypoints and ranked, and how the opponent panel leads into the race start. A racer's
 * waypoint counter gives its distance left to the end of the path, and the RankManager sorts those
 * distances in ascending order and hands out ranks from 1. The game mode is set before a world is
 * loaded, because both the ranking and the waypoint tracking depend on it. Ranks stay 0 for about
 * the first second, so a test has to step past the first update before reading them.
 */
#include <algorithm>
#include <set>

#include "core/save_data.hpp"
#include "driving/race/ai_cars_spawner.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// A straight 300-unit path along +z with a waypoint every 50 units.
const char* kPath = R"({"name": "Path", "components": [{"type": "WaypointPath"}], "children": [
    {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 50]}, {"name": "W2", "position": [0, 0, 100]},
    {"name": "W3", "position": [0, 0, 150]}, {"name": "W4", "position": [0, 0, 200]}, {"name": "W5", "position": [0, 0, 250]},
    {"name": "W6", "position": [0, 0, 300]}]})";

class RaceRankingTest : public ModesTest {
protected:
    // The object must exist: obj() gives null for a missing path and the result is dereferenced
    // here. An object without VehicleStats is a separate case, decided by get_component.
    VehicleStats* stats(const std::string& path) { return obj(path)->get_component<VehicleStats>(); }
    // Joins the path, the RankManager and the racers into one comma-separated list of JSON
    // objects, so racers must hold at least one object and carry no leading or trailing comma.
    bool load_race(const std::string& racers) {
        return load_world(std::string(kPath) + ",\n" + R"({"name": "RankManager", "components": [{"type": "RankManager"}]})" + ",\n" + racers);
    }
};

TEST_F(RaceRankingTest, OpponentsAreSpawnedAndOvertakeAStandingPlayerInTheRanking) {
    // Must come before the load: in a mode without races the RankManager is gone after the first
    // frame.
    gm().currentGameMode = GameMode::Hard;
    ASSERT_TRUE(load_race(player_car_json("Player", "[0, 1, -5]", R"(, {"type": "VehicleStats", "racerName": "You"})") + R"(,
        {"name": "Grid", "children": [{"name": "Slot1", "position": [-5, 1, -5]}, {"name": "Slot2", "position": [5, 1, -5]}]},
        {"name": "Spawner", "components": [{"type": "AiCarsSpawner", "ObjectsSpawnInfo": [
            {"objectToSpawn": "OpponentCar", "spawnPoint": "Grid/Slot1"}, {"objectToSpawn": "OpponentCar", "spawnPoint": "Grid/Slot2"}]}]})"))
        << app().scenes().last_error();
    step(1);
    auto* spawner = obj("Spawner")->get_component<AiCarsSpawner>();
    ASSERT_EQ(spawner->spawned().size(), 2u);
    // Spawned cars are listed in the order of ObjectsSpawnInfo, so index 0 stands on Slot1 (x =
    // -5) and index 1 on Slot2 (x = 5).
    EXPECT_NEAR(spawner->spawned()[0]->position().x, -5.0f, 0.01f);
    EXPECT_NEAR(spawner->spawned()[1]->position().x, 5.0f, 0.01f);
    ASSERT_NE(RankManager::Instance(), nullptr);

    // No ranks before the first update, 1.1 s after the start.
    step_seconds(1.0);
    // With the single frame above, about 1.02 s have passed here, and about 1.22 s after the next
    // step, which puts the first update between the two checks.
    EXPECT_EQ(stats("Player")->rank, 0);
    step_seconds(0.2);
    RankManager* rm = RankManager::Instance();
    EXPECT_EQ(rm->TotalRacers(), 3);
    const auto found = rm->GetRacerVehicles();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], stats("Player"));  // the scene search order, not the rank order

    // The opponents drive off while the player stands: after a few seconds both lead.
    obj("Player")->get_component<VehicleController>()->SetCanControl(false);
    step_seconds(8.0);
    std::set<int> ranks;
    for (auto* s : rm->GetRacerVehicles()) ranks.insert(s->rank);
    EXPECT_EQ(ranks, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(stats("Player")->rank, 3);
    EXPECT_TRUE(std::is_sorted(rm->temp.begin(), rm->temp.end()));
    // The values in temp are distances left, smallest first, so the last entry belongs to the
    // last-placed car. The player has not moved since the latest update, so its value computed now
    // still matches.
    EXPECT_FLOAT_EQ(rm->temp.back(), stats("Player")->GetDistanceFromLastPoint());
    // A car that never left the grid has 16.7, so anything above 30 means the opponent has reached
    // further waypoints.
    EXPECT_GT(spawner->spawned()[0]->get_component<VehicleStats>()->PathProgressPercentage(), 30.0f);
    EXPECT_NEAR(stats("Player")->PathProgressPercentage(), 100.0f / 6.0f, 0.01f);  // W0 is within reach of the grid

    // Stopping keeps the last ranks.
    rm->StopUpdatingRanks();
    const int player_rank = stats("Player")->rank;
    // A counter past the end means no distance left, which would put the player first if ranks
    // were still being updated.
    stats("Player")->currentWaypoint = 99;
    step_seconds(0.5);
    EXPECT_EQ(stats("Player")->rank, player_rank);
}

TEST_F(RaceRankingTest, TiesKeepTheSceneOrderAndAFinishedRacerLeads) {
    gm().currentGameMode = GameMode::Hard;
    // Three parked racers far from the path, so only the waypoint counters decide.
    ASSERT_TRUE(load_race(player_car_json("A", "[100, 1, 0]", R"(, {"type": "VehicleStats"})") + ",\n" +
                          player_car_json("B", "[120, 1, 0]", R"(, {"type": "VehicleStats"})") + ",\n" +
                          player_car_json("C", "[140, 1, 0]", R"(, {"type": "VehicleStats"})")));
    step(1);
    stats("A")->currentWaypoint = 2;
    stats("B")->currentWaypoint = 2;
    stats("C")->currentWaypoint = 7;  // beyond the last
    // The distance is measured along the path from the counted waypoint, not from the car: W2 at z
    // = 100 to W6 at z = 300 is 200, although the car itself is parked at x = 100. C's counter of
    // 7 is past the last index, 6, and gives 0 instead of reading outside the path.
    EXPECT_FLOAT_EQ(stats("A")->GetDistanceFromLastPoint(), 200.0f);
    EXPECT_FLOAT_EQ(stats("C")->GetDistanceFromLastPoint(), 0.0f);
    step_seconds(1.2);
    EXPECT_EQ(stats("C")->rank, 1);
    // A and B both have 200 left; A comes first in the scene, so it gets the better place.
    EXPECT_EQ(stats("A")->rank, 2);
    EXPECT_EQ(stats("B")->rank, 3);
    EXPECT_EQ(RankManager::Instance()->temp, (std::vector<float>{0.0f, 200.0f, 200.0f}));

    // A racer removed from the race drops out of the ranking instead of leaving a dead entry.
    app().destroy(obj("A"));
    step_seconds(0.3);
    EXPECT_EQ(RankManager::Instance()->TotalRacers(), 2);
    // B moves up from 3 to 2, since C still leads with nothing left to drive.
    EXPECT_EQ(stats("B")->rank, 2);
}

TEST_F(RaceRankingTest, AWaypointCountsAtTheCarsOwnHeight) {
    gm().currentGameMode = GameMode::Hard;
    ASSERT_TRUE(load_world(R"({"name": "Path", "components": [{"type": "WaypointPath"}], "children": [
        {"name": "High", "position": [0, 40, 10]}, {"name": "Far", "position": [0, 0, 60]}, {"name": "End", "position": [0, 0, 200]}]},
        )" + player_car_json("Car", "[0, 1, 0]", R"(, {"type": "VehicleStats"})")));
    // In a straight line the car is about 40 units from High, but only 10 with the height left
    // out. Far, at 60, is out of reach either way.
    step(2);
    // 40 units above the car but 10 ahead of it: reached. The next one, 60 ahead, is not.
    EXPECT_EQ(stats("Car")->currentWaypoint, 1);
    // Standing within reach of a waypoint already counted must not advance the counter again on
    // later frames.
    step(30);
    EXPECT_EQ(stats("Car")->currentWaypoint, 1);
}

TEST_F(RaceRankingTest, OutsideRacesTheRankManagerGoesAndOnlyTheClockRuns) {
    gm().currentGameMode = GameMode::GT_STUNTS;
    ASSERT_TRUE(load_race(player_car_json("Player", "[0, 1, 0]", R"(, {"type": "VehicleStats", "randomizeRacerName": true})")));
    step(1);
    EXPECT_EQ(RankManager::Instance(), nullptr);
    EXPECT_EQ(obj("RankManager"), nullptr);
    step_seconds(2.0);
    VehicleStats* s = stats("Player");
    // The car stands right on W0, which would have counted at once in a race.
    EXPECT_EQ(s->currentWaypoint, 0);  // no path tracking outside races
    // The extra 1/60 is the single frame stepped before the two seconds; the tolerance is just
    // over one frame.
    EXPECT_NEAR(s->ElapsedTime(), 2.0f + 1.0f / 60.0f, 0.02f);
    const auto& pool = s->RacerNames();
    EXPECT_EQ(std::string(pool[0]), "William");
    EXPECT_EQ(std::string(pool[14]), "Alex");
    EXPECT_NE(std::find_if(pool.begin(), pool.end(), [&](const char* n) { return s->racerName == n; }), pool.end());

    // Reaching the target freezes the clock, so another second of stepping leaves the elapsed time
    // unchanged.
    s->TargetReached();
    const float stopped = s->ElapsedTime();
    step_seconds(1.0);
    EXPECT_FLOAT_EQ(s->ElapsedTime(), stopped);
}

TEST_F(RaceRankingTest, TheNamePoolIsUsedEvenly) {
    gm().currentGameMode = GameMode::Hard;
    std::string racers;
    // The racers here are bare VehicleStats without a car or a path, since only the names matter.
    for (int i = 0; i < 60; ++i) {
        if (i) racers += ",\n";
        racers += R"({"name": "R)" + std::to_string(i) + R"(", "components": [{"type": "VehicleStats", "randomizeRacerName": true}]})";
    }
    ASSERT_TRUE(load_world(racers));
    step(1);
    std::set<std::string> names;
    for (auto* s : app().find_objects_of_type<VehicleStats>()) names.insert(s->racerName);
    // With even draws a given name is missed with a chance of (14/15)^60, about 1.6 %, so on
    // average only about 0.24 of the 15 names is absent.
    EXPECT_GE(names.size(), 12u);  // 60 draws from 15 names miss more than three with a chance below 0.1 %
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

TEST_F(RaceRankingTest, TheOpponentPanelShowsBothRacersThenStartsTheCountdown) {
    gm().currentGameMode = GameMode::Hard;
    // Index 1 picks the second entry of playerAvaters, star.png. The rival's own avatar is the
    // same picture, so both images end up equal, and coin.png would reveal a wrong index.
    SaveData::Instance().playerAvatarIndex = 1;
    ASSERT_TRUE(load_world(std::string(kPath) + ",\n" +
                           player_car_json("Player", "[0, 1, 0]", R"(, {"type": "VehicleStats", "racerName": "Jack"})") + R"(,
        {"name": "Rival", "position": [5, 1, 0], "components": [{"type": "Rigidbody", "mass": 1200}, {"type": "BoxCollider", "size": [1.8, 0.8, 4]},
            {"type": "VehicleController", "isPlayer": false}, {"type": "AIDriver"},
            {"type": "VehicleStats", "racerName": "Noah", "avatar": "textures/ui/star.png"}]},
        {"name": "CountDown", "components": [{"type": "RaceStartCountDown"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "RectTransform"},
                {"type": "OpponentSelection", "raceStartCountDown": "CountDown", "playerAvaters": ["textures/ui/coin.png", "textures/ui/star.png"],
                 "playerAvatarUi": "Canvas/Panel/Me", "opponentAvatarUi": "Canvas/Panel/Them", "playerNameUi": "Canvas/Panel/MyName",
                 "opponentNameUi": "Canvas/Panel/TheirName", "nextBtn": "Canvas/Panel/Next"}],
             "children": [
                {"name": "Me", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Them", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "MyName", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "TheirName", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Panel", "op": "Next"}]}]}]}]})"))
        << app().scenes().last_error();
    auto* car = obj("Player")->get_component<VehicleController>();
    // Control is taken away first, so that the wait at the end of the test sees it being given
    // back.
    car->SetCanControl(false);
    step(2);
    // Two frames are about 0.03 s, still inside the locked time; the 0.2 s that follow go past it.
    EXPECT_FALSE(obj("Canvas/Panel/Next")->get_component<Button>()->interactable);  // for the first 0.1 s
    step_seconds(0.2);
    EXPECT_TRUE(obj("Canvas/Panel/Next")->get_component<Button>()->interactable);
    // The player's racerName is the part in the second brackets, while the opponent's is shown as
    // it is.
    EXPECT_EQ(obj("Canvas/Panel/MyName")->get_component<Text>()->text, "(No Name) (Jack)");
    EXPECT_EQ(obj("Canvas/Panel/TheirName")->get_component<Text>()->text, "Noah");
    EXPECT_EQ(obj("Canvas/Panel/Me")->get_component<Image>()->sprite, "textures/ui/star.png");
    // The chosen avatar is also written to the player's VehicleStats, not only to the panel's
    // image.
    EXPECT_EQ(obj("Player")->get_component<VehicleStats>()->avatar, "textures/ui/star.png");
    EXPECT_EQ(obj("Canvas/Panel/Them")->get_component<Image>()->sprite, "textures/ui/star.png");

    ASSERT_TRUE(click("Canvas/Panel/Next"));
    EXPECT_FALSE(obj("Canvas/Panel")->active_self());
    // Closing the panel does not hand over control by itself; that comes only once the countdown
    // has run, within 15 s.
    EXPECT_FALSE(car->can_control);
    EXPECT_TRUE(step_until([car] { return car->can_control; }, 15.0)) << "the countdown never let the player drive";
}

}  // namespace
}  // namespace sy::test
