// The end of a race in the shipped scene: every car that crosses the finish line keeps the place it crossed
// in, the player wins only in first place, and from any other place the race is lost with its reason while
// the HUD's position and the outcome agree.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

class RaceFinishTest : public ModesTest {
protected:
    void start_race() {
        SaveData::Instance().HardModeLevel = 1;
        SaveData::Instance().Coins = 500;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = GameMode::Hard;
        gm().CurrentLevel = 1;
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
        car.set_position(obj("Levels/Hard/Level 1/Finish/Line")->position());
        if (auto* rb = car.get_component<Rigidbody>()) {
            rb->set_velocity(glm::vec3(0.0f));
            rb->set_angular_velocity(glm::vec3(0.0f));
        }
        step(3);
    }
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

}  // namespace
}  // namespace sy::test
