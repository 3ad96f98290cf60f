// The end of a race in the shipped scene: every car that crosses the finish line keeps the place it crossed
// in, the player wins only in first place, and from any other place the race is lost with its reason while
// the HUD's position and the outcome agree.
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "driving/dressing/skybox_switcher.hpp"
#include "driving/race/race_results.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/vehicle/waypoint_path.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

class RaceFinishTest : public ModesTest {
protected:
    void start_race(int level = 1) {
        level_ = level;
        SaveData::Instance().HardModeLevel = level;
        SaveData::Instance().Coins = 500;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = GameMode::Hard;
        gm().CurrentLevel = level;
        ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([&] {
            GameObject* next = obj("Canvas/OpponentPanel/Card/Next");
            if (next->active_in_hierarchy() && next->get_component<Button>()->interactable) click("Canvas/OpponentPanel/Card/Next");
            VehicleController* car = VehicleSettings::of(app()).active_player.get();
            return car && car->can_control;
        }, 40.0));
        step_seconds(2.0);  // the race is on and ranked
        player = &VehicleSettings::of(app()).active_player.get()->game_object();
        opponents = app().find_objects_of_type<AIDriver>();
        ASSERT_EQ(opponents.size(), 3u);
    }
    // Puts a car on the finish line, at rest.
    void cross(GameObject& car) {
        car.set_position(line());
        if (auto* rb = car.get_component<Rigidbody>()) {
            rb->set_velocity(glm::vec3(0.0f));
            rb->set_angular_velocity(glm::vec3(0.0f));
        }
        step(3);
    }
    glm::vec3 line() { return obj("Levels/Hard/Level " + std::to_string(level_) + "/Finish/Line")->position(); }
    // Carries a car round the lap's waypoints in turn (a few frames at each), up to the last one short of the line.
    void drive_lap(GameObject& car, const WaypointPath& path, int lap) {
        const int n = path.lapPoints;
        for (int k = (lap - 1) * n; k < lap * n; ++k) {
            if (glm::length(path.point(k) - line()) < 15.0f && k > (lap - 1) * n + n / 2) break;
            car.set_position(path.point(k) + glm::vec3(0, 1, 0));
            if (auto* rb = car.get_component<Rigidbody>()) rb->set_velocity(glm::vec3(0.0f));
            step(2);
        }
    }
    int level_ = 1;
    std::string hud() { return obj("Canvas/Hud/Rank")->get_component<Text>()->text; }
    int saved(const char* field) { return nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath()))[field].get<int>(); }
    GameObject* player = nullptr;
    std::vector<AIDriver*> opponents;
};

TEST_F(RaceFinishTest, FinishingBehindTheOpponentsLosesTheRace) {
    for (int ahead : {3, 1}) {
        SCOPED_TRACE(ahead);
        restart_app();
        start_race();
        for (int i = 0; i < ahead; ++i) cross(opponents[static_cast<size_t>(i)]->game_object());
        step_seconds(0.3);  // a rank update
        EXPECT_EQ(hud(), "POS 4/4") << "the player stood at the start while the others drove";
        cross(*player);  // ahead of the opponents still on the way, behind those that finished
        EXPECT_EQ(player->get_component<VehicleStats>()->rank, ahead + 1);
        ASSERT_EQ(gm().GameStatus.value_or("none"), "Loose");
        ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 10.0));
        step_seconds(3.0);
        EXPECT_EQ(obj("Canvas/Dialogs/LevelFailed/Card/Reason/Text")->get_component<Text>()->text, "An opponent finished first!");
        EXPECT_FALSE(obj("Canvas/Dialogs/HardComplete")->active_self());
        EXPECT_FALSE(obj("Levels/Hard/Level 1/Finish/AniCam")->active_self()) << "no finish scene for a lost race";
        EXPECT_FALSE(player->get_component<VehicleController>()->can_control);
        EXPECT_EQ(saved("Coins"), 500);
        EXPECT_EQ(saved("HardModeLevel"), 1);
    }
}

TEST_F(RaceFinishTest, FinishingFirstWinsTheRaceAndTheLaterCarsRankBehind) {
    start_race();
    cross(*player);
    EXPECT_EQ(player->get_component<VehicleStats>()->rank, 1);
    ASSERT_EQ(gm().GameStatus.value_or("none"), "Complete");
    for (AIDriver* a : opponents) cross(a->game_object());
    step_seconds(0.3);
    EXPECT_EQ(player->get_component<VehicleStats>()->rank, 1);
    std::vector<int> ranks;
    for (AIDriver* a : opponents) ranks.push_back(a->game_object().get_component<VehicleStats>()->rank);
    EXPECT_EQ(ranks, (std::vector<int>{2, 3, 4})) << "in the order they crossed";
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/HardComplete")->active_self(); }, 10.0));
    step_seconds(8.0);
    EXPECT_EQ(saved("HardModeLevel"), 2);
    EXPECT_GT(saved("Coins"), 500);
}

// The results table comes up at the finish, before the reward card: a row per racer in place order, the
// player's lit, each opponent named once and in its car's colour, the times filling in as they arrive.
TEST_F(RaceFinishTest, TheResultsTableListsEveryRacerInPlaceOrderBeforeTheRewardCard) {
    start_race();
    step_seconds(1.5);
    cross(*player);
    cross(opponents[2]->game_object());
    step_seconds(0.5);
    cross(opponents[0]->game_object());
    const std::string rows = "Canvas/Dialogs/RaceResults/Card/Rows/";
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/RaceResults")->active_self(); }, 5.0));
    EXPECT_FALSE(obj("Canvas/Dialogs/HardComplete")->active_self()) << "the table comes first";
    auto cell = [&](int row, const char* child) { return obj(rows + "ResultRow_" + std::to_string(row) + "/" + child)->get_component<Text>(); };
    const std::regex time(R"(\d\d : \d\d\.\d\d)");
    step_seconds(0.3);
    EXPECT_EQ(cell(1, "NameText")->text, "You");
    EXPECT_TRUE(std::regex_match(cell(1, "TimeText")->text, time)) << cell(1, "TimeText")->text;
    auto* me = player->get_component<VehicleStats>();
    EXPECT_GT(me->RaceTime(), 1.5) << "timed from GO!, not from the car's creation";
    EXPECT_LT(me->RaceTime(), me->ElapsedTime() - 1.0);
    EXPECT_EQ(cell(1, "TimeText")->text, RaceResults::TimeText(me->RaceTime()));
    const auto* second = opponents[2]->game_object().get_component<VehicleStats>();
    const auto* third = opponents[0]->game_object().get_component<VehicleStats>();
    EXPECT_EQ(cell(2, "NameText")->text, second->racerName);
    EXPECT_EQ(cell(3, "NameText")->text, third->racerName);
    EXPECT_EQ(cell(4, "TimeText")->text, "--") << "still on the way";
    EXPECT_EQ(cell(2, "NameText")->color, second->colour);
    EXPECT_NE(second->colour, Color::white());
    EXPECT_EQ(obj(rows + "ResultRow_2/Swatch")->get_component<Image>()->color, second->colour);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(cell(k, "PositionText")->text, std::to_string(k));
    auto* table = obj("Canvas/Dialogs/RaceResults")->get_component<RaceResults>();
    EXPECT_EQ(obj(rows + "ResultRow_1")->get_component<Image>()->color, table->playerRowColour);
    EXPECT_EQ(obj(rows + "ResultRow_2")->get_component<Image>()->color, table->rowColour);
    std::set<std::string> names;
    for (AIDriver* a : opponents) names.insert(a->game_object().get_component<VehicleStats>()->racerName);
    EXPECT_EQ(names.size(), 3u) << "no two opponents share a name";
    // The last car home fills its row while the table is up.
    cross(opponents[1]->game_object());
    step_seconds(0.6);
    EXPECT_TRUE(std::regex_match(cell(4, "TimeText")->text, time)) << cell(4, "TimeText")->text;
    EXPECT_EQ(RaceResults::TimeText(65.326), "01 : 05.33");
    ASSERT_TRUE(click("Canvas/Dialogs/RaceResults/Card/Continue"));
    step(2);
    EXPECT_FALSE(obj("Canvas/Dialogs/RaceResults")->active_self());
    EXPECT_TRUE(obj("Canvas/Dialogs/HardComplete")->active_self());
}

// The level sets how its opponents drive: each one's skill and top speed, and the field's catch-up.
TEST_F(RaceFinishTest, TheLevelSetsEachOpponentsSkillTopSpeedAndCatchUp) {
    start_race();
    std::vector<float> skills, speeds;
    for (AIDriver* a : opponents) {
        skills.push_back(a->skill);
        speeds.push_back(a->target_speed);
        EXPECT_FLOAT_EQ(a->catch_up, 0.02f) << "the first race barely pushes";
        EXPECT_GT(a->racing_line, 0.0f);
    }
    std::sort(skills.begin(), skills.end());
    std::sort(speeds.begin(), speeds.end());
    EXPECT_EQ(skills, (std::vector<float>{0.92f, 0.97f, 1.0f}));
    EXPECT_EQ(speeds, (std::vector<float>{123.0f, 128.0f, 133.0f}));
}

// A race with a world of its own plays in it whatever the environment panel chose; the others in the choice.
TEST_F(RaceFinishTest, ANightRaceIsRunAtNightWhateverThePanelChose) {
    for (int level : {11, 10}) {
        SCOPED_TRACE(level);
        restart_app();
        SaveData::Instance().HardModeLevel = level;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = GameMode::Hard;
        gm().CurrentLevel = level;
        gm().currentSelectedEnvironment = EnvironmentEnum::CITY;
        ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([&] { return obj("Canvas/OpponentPanel")->active_self(); }, 30.0));
        auto* sky = app().find_object_of_type<SkyboxSwitcher>();
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->current(), level == 11 ? EnvironmentEnum::NIGHT : EnvironmentEnum::CITY);
    }
}

// A lost race shows the table too, then the fail card, by itself when nobody taps Continue.
TEST_F(RaceFinishTest, ALostRaceShowsTheTableAndThenTheFailCard) {
    start_race();
    cross(opponents[1]->game_object());
    cross(*player);
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/RaceResults")->active_self(); }, 5.0));
    step_seconds(0.3);
    EXPECT_EQ(obj("Canvas/Dialogs/RaceResults/Card/Rows/ResultRow_2/NameText")->get_component<Text>()->text, "You");
    EXPECT_FALSE(obj("Canvas/Dialogs/LevelFailed")->active_self());
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 8.0));
    EXPECT_FALSE(obj("Canvas/Dialogs/RaceResults")->active_self());
}


// A lap race (Coast Road, two laps): the line ends the race only on the last lap, after the car has come round
// every lap's points; a car that turns back across the line right after the start gains no lap.
TEST_F(RaceFinishTest, EveryCarOnALapRacesGridStartsOnItsFirstLap) {
    // The grid behind the line stands on the end of the finish pad, which every lap's end shares.
    start_race(4);
    step_seconds(1.0);
    const auto drivers = app().find_objects_of_type<AIDriver>();
    ASSERT_GE(drivers.size(), 3u);
    const WaypointPath* path = player->get_component<VehicleStats>()->waypointsContainer.get();
    ASSERT_NE(path, nullptr);
    for (AIDriver* ai : drivers)
        EXPECT_LT(ai->current_waypoint(), path->lapPoints / 2) << ai->game_object().name << " starts on a later lap";
}

TEST_F(RaceFinishTest, ALapRaceCountsALapOnlyForALapDriven) {
    start_race(4);
    auto* me = player->get_component<VehicleStats>();
    const WaypointPath* path = me->waypointsContainer.get();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(me->RaceLaps(), 2);
    ASSERT_GT(path->lapPoints, 20);
    EXPECT_EQ(path->count(), 2 * path->lapPoints);
    EXPECT_NE(hud().find("LAP 1/2"), std::string::npos) << hud();
    cross(*player);  // back across the line behind the grid
    step_seconds(0.3);
    EXPECT_EQ(me->LapsDone(), 0);
    EXPECT_FALSE(me->IsRaceCompleted());
    EXPECT_EQ(gm().GameStatus.value_or("none"), "none");
    drive_lap(*player, *path, 1);
    cross(*player);
    step_seconds(0.3);
    EXPECT_EQ(me->LapsDone(), 1);
    EXPECT_FALSE(me->IsRaceCompleted()) << "a lap still to go";
    EXPECT_EQ(gm().GameStatus.value_or("none"), "none");
    EXPECT_NE(hud().find("LAP 2/2"), std::string::npos) << hud();
    player->set_position(line() + glm::vec3(0, 0, 30));  // off the line and back over it: no lap for that
    step(5);
    cross(*player);
    EXPECT_EQ(me->LapsDone(), 1);
    drive_lap(*player, *path, 2);
    cross(*player);
    EXPECT_TRUE(me->IsRaceCompleted());
    EXPECT_EQ(me->rank, 1);
    EXPECT_EQ(gm().GameStatus.value_or("none"), "Complete");
    EXPECT_GT(me->RaceTime(), 1.0) << "the time of both laps, from GO!";
}

}  // namespace
}  // namespace sy::test
