// How a driving level ends, in the shipped scenes: one outcome per attempt whatever the track reports after
// it, no level that goes on for ever, the last level of each mode recorded as passed with its real reward on
// the final dialog, and the demo autopilot playing on through the levels.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/level_area.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/track/track_level.hpp"
#include "platform/log/log.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

struct ModeCase {
    GameMode mode;
    const char* scene;
    const char* levels;  // below Levels/
    const char* save_field;
    const char* grid_panel;  // the mode's panel of the level grid
    int last;
};

const ModeCase kMegaRamp{GameMode::MegaRamp, "GamePlay", "MegaRamp", "megarampModeLevel", "MegaRmapModeLevels", 15};
const ModeCase kGtStunts{GameMode::GT_STUNTS, "GamePlay", "GtStunts", "GtStuntsModeLevel", "gtStuntModeLevels", 15};
const ModeCase kHardInOutcome{GameMode::Hard, "GamePlay", "Hard", "HardModeLevel", "hardModeLevels", 15};
const ModeCase kParkingInOutcome{GameMode::Parking, "ParkingMode", "Parking", "parkingModeLevel", "parkingModeLevels", 20};

class OutcomeTest : public ModesTest {
protected:
    Vela_GameController* gc = nullptr;

    void start(const ModeCase& m, int level) {
        SaveData& s = SaveData::Instance();
        s.megarampModeLevel = s.GtStuntsModeLevel = s.ChallengeModeLevel = s.HardModeLevel = s.parkingModeLevel = level;
        s.Coins = 1000;
        Vela_SaveLoad::SaveProgress();
        gm().Initialized = true;
        gm().currentGameMode = m.mode;
        gm().CurrentLevel = level;
        gm().CurrentPlayer = 0;
        ASSERT_TRUE(load_scene(m.scene)) << app().scenes().last_error();
        gc = app().find_object_of_type<Vela_GameController>();
        ASSERT_NE(gc, nullptr);
    }
    VehicleController* car() { return VehicleSettings::of(app()).active_player.get(); }
    bool driving() { return car() && car()->can_control; }
    // Steps through the loading screen, the cut-scene, a race's opponent panel and the countdown.
    bool until_driving() {
        return step_until([&] {
            GameObject* next = obj("Canvas/OpponentPanel/Card/Next");
            if (next && next->active_in_hierarchy() && next->get_component<Button>()->interactable) click("Canvas/OpponentPanel/Card/Next");
            return driving();
        }, 40.0);
    }
    nlohmann::json saved() { return nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath())); }
    bool shown(const std::string& dialog) { return obj("Canvas/Dialogs/" + dialog)->active_self(); }
    std::string text(const std::string& path) { return obj(path)->get_component<Text>()->text; }
    // Puts the player's car, at rest, at a place of the level.
    void put_car(const glm::vec3& at) {
        GameObject& go = car()->game_object();
        go.set_position(at);
        if (auto* rb = go.get_component<Rigidbody>()) {
            rb->set_velocity(glm::vec3(0.0f));
            rb->set_angular_velocity(glm::vec3(0.0f));
        }
    }
    glm::vec3 finish_line(const ModeCase& m, int level) {
        return obj(std::string("Levels/") + m.levels + "/Level " + std::to_string(level) + "/Finish/Line")->position();
    }
    glm::vec3 over_the_sea() { return car()->game_object().position() + glm::vec3(30.0f, 0.0f, 0.0f); }
};

// A fall after the finish changes nothing: the level stays won, paid once, and no failure dialog follows.
TEST_F(OutcomeTest, AFallAfterTheFinishLeavesTheLevelWon) {
    start(kMegaRamp, 1);
    ASSERT_TRUE(until_driving());
    put_car(finish_line(kMegaRamp, 1));
    ASSERT_TRUE(step_until([&] { return gm().GameStatus.has_value(); }, 2.0));
    ASSERT_EQ(gm().GameStatus.value(), "Complete");
    step(3);
    put_car(obj("Levels/MegaRamp/Level 1/FailZones/Water")->position());  // on past the line and into the water
    ASSERT_TRUE(step_until([&] { return shown("MegaRampComplete"); }, 10.0));
    step_seconds(6.0);
    EXPECT_EQ(gm().GameStatus.value(), "Complete");
    EXPECT_FALSE(shown("LevelFailed"));
    EXPECT_EQ(log().count("Reward Availed = "), 1);
    EXPECT_EQ(saved()["Coins"].get<int>(), 1000 + gc->total_reward());
    EXPECT_EQ(saved()["megarampModeLevel"].get<int>(), 2);
    // The run is timed from "GO!" to the line and kept as the track's best.
    const std::optional<float> best = BestTimes::Best(GameMode::MegaRamp, 1);
    ASSERT_TRUE(best);
    EXPECT_GT(*best, 0.0f);
    EXPECT_LT(*best, 2.0f);
}

// A finish reached after a fall changes nothing either: one failure, with its own reason, and no finish
// scene, completion dialog, reward or raised level.
TEST_F(OutcomeTest, AFinishAfterAFallLeavesTheLevelLost) {
    start(kMegaRamp, 1);
    ASSERT_TRUE(until_driving());
    put_car(over_the_sea());
    ASSERT_TRUE(step_until([&] { return gm().GameStatus.has_value(); }, 5.0));
    ASSERT_EQ(gm().GameStatus.value(), "Loose");
    put_car(finish_line(kMegaRamp, 1));  // still moving, it comes through the finish line after all
    ASSERT_TRUE(step_until([&] { return shown("LevelFailed"); }, 10.0));
    step_seconds(4.0);
    EXPECT_EQ(gm().GameStatus.value(), "Loose");
    EXPECT_EQ(text("Canvas/Dialogs/LevelFailed/Card/Reason/Text"), "You fell off the track!");
    EXPECT_FALSE(shown("MegaRampComplete"));
    EXPECT_FALSE(obj("Levels/MegaRamp/Level 1/Finish/AniCam")->active_self()) << "the finish scene played";
    EXPECT_EQ(log().count("Reward Availed = "), 0);
    EXPECT_EQ(saved()["Coins"].get<int>(), 1000);
    EXPECT_EQ(saved()["megarampModeLevel"].get<int>(), 1);
}

// Winning the last level of a mode records it as passed (the saved level goes one past it, so the grid
// shows every tile passed), and the final dialog counts the real reward: the level's coins, three stars.
TEST_F(OutcomeTest, TheLastLevelOfEachModeIsRecordedAsPassedWithItsRealReward) {
    for (const ModeCase& m : {kMegaRamp, kGtStunts, kHardInOutcome, kParkingInOutcome}) {
        SCOPED_TRACE(m.levels);
        restart_app();
        start(m, m.last);
        ASSERT_TRUE(until_driving());
        gm().TaskComplete();
        ASSERT_TRUE(step_until([&] { return shown("FinalComplete"); }, 10.0));
        step_seconds(8.0);  // the counters count up
        const int reward = gc->levels_array[static_cast<size_t>(m.last - 1)].coinsReward;
        ASSERT_GT(reward, 0);
        const std::string card = "Canvas/Dialogs/FinalComplete/Card/";
        EXPECT_EQ(text(card + "RewardValueRow/RewardValue"), std::to_string(reward));
        EXPECT_EQ(text(card + "TotalCoinsValueRow/TotalCoinsValue"), std::to_string(gc->total_reward()));
        EXPECT_EQ(gc->total_reward(), reward + gc->collected_coins());
        EXPECT_EQ(gc->active_dialog(), obj("Canvas/Dialogs/FinalComplete"));
        for (const auto& l : log().lines()) EXPECT_EQ(l.text.find("is inactive!"), std::string::npos) << l.text;
        EXPECT_EQ(saved()["Coins"].get<int>(), 1000 + gc->total_reward());
        EXPECT_EQ(saved()[m.save_field].get<int>(), m.last + 1);

        ASSERT_TRUE(load_scene("LevelSelection")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([&] { return !obj("Canvas/LoadingScreen")->active_self(); }, 3.0));
        const std::string tile = std::string("Canvas/") + m.grid_panel + "/Card/Scroller/" + std::to_string(m.last);
        EXPECT_EQ(obj(tile)->get_component<Image>()->sprite, "textures/menus/tile_played.png");
    }
}

// The demo: with "nextLevel" in autopilot.json the autopilot presses the completion dialog's Next, and the
// next level loads.
TEST_F(OutcomeTest, TheDemoAutopilotPressesNextAndTheNextLevelLoads) {
    write_text(data_.file("autopilot.json"), R"({"drive": true, "nextLevel": true})");
    start(kMegaRamp, 1);
    ASSERT_TRUE(step_until([&] { return car() != nullptr && !obj("Canvas/LoadingScreen")->active_self(); }, 10.0));
    EXPECT_TRUE(obj("Autopilot")->get_component<Autopilot>()->nextLevel);
    gm().TaskComplete();
    ASSERT_TRUE(step_until([&] { return gm().CurrentLevel == 2; }, 15.0)) << "Next was never pressed";
    ASSERT_TRUE(step_until([&] {
        GameObject* next = obj("Levels/MegaRamp/Level 2");
        return next && next->active_self();
    }, 20.0)) << "level 2 never started";
}

// No level goes on for ever: a car that leaves the level's area — past the water at the sides, or under it
// where no fail zone lies — loses the level at once with the fall reason; in free roam it is put back.
TEST_F(OutcomeTest, ACarOutsideTheLevelsAreaFailsAtOnce) {
    const glm::vec3 far_away(2000.0f, 0.0f, 0.0f);
    for (const bool sideways : {true, false}) {
        SCOPED_TRACE(sideways ? "beyond the sides" : "under the water");
        restart_app();
        start(kMegaRamp, 5);
        ASSERT_TRUE(until_driving());
        const glm::vec3 at = car()->game_object().position();
        const float sea = obj("Levels/MegaRamp/Level 5/Sea")->position().y;
        put_car(sideways ? at + far_away : glm::vec3(at.x, sea - 40.0f, at.z));
        step(2);
        ASSERT_EQ(gm().GameStatus.value_or("none"), "Loose");
        ASSERT_TRUE(step_until([&] { return shown("LevelFailed"); }, 5.0));
        EXPECT_EQ(text("Canvas/Dialogs/LevelFailed/Card/Reason/Text"), "You fell off the track!");
    }
    restart_app();
    start({GameMode::FREE, "GamePlay", "Free", "", "", 1}, 1);
    ASSERT_TRUE(until_driving());
    const glm::vec3 spawn = obj("Levels/Free/Level 1/SpawnPoint")->position();
    put_car(car()->game_object().position() + far_away);
    step(2);
    EXPECT_TRUE(log_has("Resetting player car..."));
    EXPECT_LT(glm::length(car()->game_object().position() - spawn), 3.0f);
    EXPECT_FALSE(gm().GameStatus);
}

// Every level of every mode is switched on with its area, and its start lies inside it.
TEST_F(OutcomeTest, EveryLevelHasAKillFloorUnderItsWholeExtent) {
    const ModeCase kChallenge{GameMode::Challege, "GamePlay", "Challenge", "", "", 15};
    for (const ModeCase& m : {kMegaRamp, kGtStunts, kChallenge, kHardInOutcome, kParkingInOutcome}) {
        SCOPED_TRACE(m.levels);
        restart_app();
        start(m, 1);
        ASSERT_TRUE(step_until([&] { return car() != nullptr && !obj("Canvas/LoadingScreen")->active_self(); }, 10.0));
        EXPECT_NE(obj(std::string("Levels/") + m.levels + "/Level 1")->get_component<LevelArea>(), nullptr) << "the played level's own";
        for (int level = 1; level <= m.last; ++level) {
            GameObject* l = obj(std::string("Levels/") + m.levels + "/Level " + std::to_string(level));
            l->set_active(true);
            auto* area = l->get_component<LevelArea>() ? l->get_component<LevelArea>() : l->add_component<LevelArea>();
            step(1);
            ASSERT_FALSE(area->area().empty) << "level " << level;
            EXPECT_TRUE(area->contains(obj(l->path() + "/SpawnPoint")->position())) << "level " << level;
            if (level > 1) l->set_active(false);
        }
    }
}

// The "Reset car" offer: always there in free roam, with R; in a stunt level it comes up once the car has got
// nowhere for a while (stuck, hung over an edge) and puts it back at the start.
TEST_F(OutcomeTest, AStuckCarIsOfferedAResetAndFreeRoamAlwaysHasOne) {
    auto press_r = [&] {
        app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, "R"});
        step(2);
        app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, false, {}, "R"});
        step(1);
    };
    const std::string button = "Canvas/Hud/ResetCar";
    start({GameMode::FREE, "GamePlay", "Free", "", "", 1}, 1);
    ASSERT_TRUE(until_driving());
    step(2);
    EXPECT_TRUE(obj(button)->active_in_hierarchy());
    const glm::vec3 spawn = obj("Levels/Free/Level 1/SpawnPoint")->position();
    put_car(spawn + glm::vec3(25.0f, 0.0f, 25.0f));
    step(5);
    press_r();
    EXPECT_LT(glm::length(car()->game_object().position() - spawn), 3.0f) << "R put the car back";
    put_car(spawn + glm::vec3(25.0f, 0.0f, 25.0f));
    step(5);
    ASSERT_TRUE(click(button));
    step(1);
    EXPECT_LT(glm::length(car()->game_object().position() - spawn), 3.0f) << "the button put the car back";

    restart_app();
    start(kMegaRamp, 1);
    ASSERT_TRUE(until_driving());
    GameObject* spawn_point = obj("Levels/MegaRamp/Level 1/SpawnPoint");
    const glm::vec3 start_at = spawn_point->position();
    put_car(start_at + spawn_point->forward() * 20.0f);  // down the road, and left standing there
    step(3);
    EXPECT_FALSE(obj(button)->active_self()) << "offered before the car was stuck";
    ASSERT_TRUE(step_until([&] { return obj(button)->active_self(); }, 8.0)) << "never offered";
    press_r();
    EXPECT_LT(glm::length(car()->game_object().position() - start_at), 3.0f);
    EXPECT_FALSE(obj(button)->active_self()) << "the offer stays after the reset";
    EXPECT_FALSE(gm().GameStatus);
}

}  // namespace
}  // namespace sy::test
