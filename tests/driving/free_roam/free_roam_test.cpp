// Free roam and time trial in the shipped GamePlay scene, driven through the keyboard as a player does:
// free roam opens the open map, its ramps throw the car into the air, and driving off the edge puts the
// car back at the start without a failure; a time trial runs the HUD clock from "GO!" to the finish and
// shows the time, granting and saving nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/best_times.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/free_roam/free_map.hpp"
#include "driving/free_roam/free_roam_level.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Loads GamePlay in a chosen mode with known progress on disk, and offers short ways to the car,
// the logged errors and the save file.
class FreeAndTimeTrialTest : public AppTest {
protected:
    Vela_GameController* gc = nullptr;
    // Writes a save with 4 levels and 700 coins first, so that a test can later prove that nothing
    // was granted. The mode and level go into the game manager before the load, because the scene
    // sets itself up from them.
    void start(GameMode mode, int level) {
        SaveData::Instance().megarampModeLevel = 4;
        SaveData::Instance().Coins = 700;
        Vela_SaveLoad::SaveProgress();
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = mode;
        gm.CurrentLevel = level;
        ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        gc = app().find_object_of_type<Vela_GameController>();
        ASSERT_NE(gc, nullptr);
    }
    VehicleController* car() { return VehicleSettings::of(app()).active_player.get(); }
    // The car may not exist yet while the scene is starting, hence the null check. Control is
    // handed over at "GO!", so the tests wait on this before they drive or read the clock.
    bool driving() { return car() && car()->can_control; }
    // Returns the texts and not a count, so that a failed comparison with an empty list prints the
    // errors themselves.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : app_->log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Parses the file anew on each call, so it shows what is on disk and not what SaveData holds
    // in memory.
    nlohmann::json saved() { return nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath())); }
};

TEST_F(FreeAndTimeTrialTest, FreeRoamJumpsOffItsRampsAndTheEdgePutsTheCarBackAtTheStart) {
    start(GameMode::FREE, 1);
    ASSERT_TRUE(step_until([&] { return driving(); }, 30.0)) << "never released at GO!";
    GameObject* map = obj("Levels/Free/Level 1");
    ASSERT_TRUE(map->active_self());
    const FreeRoamLevel* level = map->get_component<FreeRoamLevel>();
    ASSERT_TRUE(level->built());
    // Free roam and the mega ramp share this scene, so the other mode's level must stay off.
    EXPECT_FALSE(obj("Levels/MegaRamp/Level 1")->active_self());
    EXPECT_EQ(obj("Levels/Free/Level 1/Loops")->tag, "TrackGravity");
    EXPECT_EQ(obj("Canvas/Hud/Instruction/Text")->get_component<Text>()->text, level->build().instruction);
    const glm::vec3 spawn = obj("Levels/Free/Level 1/SpawnPoint")->position();
    GameObject& body = car()->game_object();
    EXPECT_LT(glm::distance(body.position(), spawn), 1.5f);

    // Full throttle straight ahead: over the kicker, along the coin row, off the far edge.
    app().input().key("Up", true);
    // Heights are taken relative to the map's ground, which need not lie at zero.
    const float ground = level->build().height;
    float highest = 0.0f, air = 0.0f;
    ASSERT_TRUE(step_until([&] {
        if (body.position().z < -40.0f) {  // over the kicker, before the landing
            // Keeps the maximum, so the later drop off the edge can't lower the result.
            highest = std::max(highest, body.position().y - ground);
            if (car()->wheels_on_ground() == 0) air += app().time().delta_time;
        }
        // The log line marks the moment the car is put back, and the distance to the spawn is
        // checked right after it, before the car can roll away.
        return log_has("Resetting player car...");
    }, 60.0)) << "the car never left the map; it is at " << body.position().x << ", " << body.position().y << ", " << body.position().z;
    std::printf("free roam: %.1f m above the ground over the kicker, %.2f s airborne, reset after %.1f s of driving\n", highest, air,
                app().time().time);
    EXPECT_GT(highest, 2.0f) << "the kicker did not lift the car";
    EXPECT_GT(air, 0.4f);
    EXPECT_LT(glm::distance(body.position(), spawn), 1.5f) << "not back at the start";
    app().input().key("Up", false);
    // Three more seconds with the throttle released give a late failure dialog or a lost control
    // time to show.
    step_seconds(3.0);
    EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
    EXPECT_FALSE(obj("Canvas/Dialogs/LevelFailed")->active_self());
    EXPECT_TRUE(obj("Canvas/Hud")->active_self());
    EXPECT_TRUE(driving());
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Each loop of the map is a loop a player can make: from its run-up at full throttle and nitro, round the
// top and out on its exit lane.
TEST_F(FreeAndTimeTrialTest, EveryLoopCanBeLoopedFromItsRunUp) {
    start(GameMode::FREE, 1);
    ASSERT_TRUE(step_until([&] { return driving(); }, 30.0));
    const FreeMapBuild& map = obj("Levels/Free/Level 1")->get_component<FreeRoamLevel>()->build();
    GameObject& body = car()->game_object();
    int loops = 0;
    for (const FreeMapElement& e : map.elements) {
        if (e.type != "loop") continue;
        ++loops;
        // The loop's own axes: forward runs into the entry, right points to the side of the exit
        // lane. With these the same checks work for a loop turned any way on the map.
        const glm::vec3 fwd = e.pose.rotation * glm::vec3(0, 0, 1), right = e.pose.rotation * glm::vec3(1, 0, 0);
        const float r = e.height * 0.5f;
        // The run-up: 60 m before the entry, at rest.
        body.set_position(e.pose.position - fwd * 60.0f + glm::vec3(0, 1.0f, 0));
        body.set_rotation(e.pose.rotation);
        // The car still carries its motion from the previous loop, and moving the body doesn't
        // take that away. Without zeroing both velocities the run-up would not start at rest.
        auto* rb = body.get_component<Rigidbody>();
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
        step(2);
        app().input().key("Up", true);
        app().input().key("Space", true);
        // The highest point so far, measured from the entry. It has to outlast the descent,
        // because the exit test asks for a high top and a low car at the same time.
        float top = 0.0f;
        bool out = false;
        // For a radius of 9 m the car must have risen above 14.4 m, then be more than 14 m beyond
        // the entry, below 2 m and over 4 m to the right. The return value isn't needed: after a
        // timeout or a reset, out is still false and the check below fails.
        step_until([&] {
            const glm::vec3 d = body.position() - e.pose.position;
            top = std::max(top, d.y);
            // Out of the loop: beyond its far side, on the ground, on the exit lane to the right of the entry.
            out = top > 1.6f * r && glm::dot(d, fwd) > r + 5.0f && d.y < 2.0f && glm::dot(d, right) > 4.0f;
            return out || log_has("Resetting player car...");
        }, 15.0);
        app().input().key("Up", false);
        app().input().key("Space", false);
        std::printf("free roam loop %d (radius %.0f m): %.1f m high, %s\n", loops, r, top, out ? "out on the exit lane" : "did not come round");
        EXPECT_TRUE(out) << "loop " << loops << " at " << e.pose.position.x << ", " << e.pose.position.z;
        step(30);
    }
    // Without this, a map with no loops would pass, since the body above would never run.
    EXPECT_GE(loops, 2);
    EXPECT_FALSE(obj("Canvas/Dialogs/LevelFailed")->active_self());
}

TEST_F(FreeAndTimeTrialTest, TimeTrialClocksTheRunFromGoToTheFinishAndSavesNothing) {
    start(GameMode::TIME_TRIAL, 2);
    // Read after start() has written its save, and compared as a whole at the end, so a change to
    // any field would be noticed.
    const std::string before = read_text(Vela_SaveLoad::GetSavePath());
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    ASSERT_TRUE(step_until([&] { return driving(); }, 30.0));
    EXPECT_TRUE(obj("Levels/MegaRamp/Level 2")->active_self());
    EXPECT_TRUE(obj("Canvas/Hud/Timer")->active_self());
    EXPECT_LT(gc->ElapsedTime(), 0.1f) << "the clock counted the loading screen and the cut-scene";
    step_seconds(5.0);
    // Kept to show later that the clock went on from here until the finish.
    const float at5 = gc->ElapsedTime();
    EXPECT_NEAR(at5, 5.0f, 0.1f);
    // Four characters leave the last digits open: at about 5 s the text is near "00:05.00", and
    // both "00:04" and "00:05" pass.
    EXPECT_EQ(obj("Canvas/Hud/Timer/Text")->get_component<Text>()->text.substr(0, 4), "00:0");

    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/TimeTrialComplete")->active_self(); }, 200.0))
        << "status " << GameManager::Instance().GameStatus.value_or("none");
    EXPECT_EQ(GameManager::Instance().GameStatus, "Complete");
    const float run = gc->ElapsedTime();
    std::printf("time trial, track 2: %.2f s from GO! to the finish\n", run);
    EXPECT_GT(run, at5);
    step_seconds(3.0);
    // An exact comparison is right here, because a stopped clock must return the very same value.
    EXPECT_EQ(gc->ElapsedTime(), run) << "the clock ran on after the finish";
    const std::string shown = obj("Canvas/Dialogs/TimeTrialComplete/Card/Time")->get_component<Text>()->text;
    EXPECT_EQ(shown.size(), 8u);
    // The card shows minutes, seconds and hundredths in eight characters. "01:23.45" gives 6000 +
    // 2300 + 45 = 8345, or 83.45 s. The tolerance of 0.011 leaves room for one hundredth lost by
    // rounding or cutting off.
    const int hundredths = std::stoi(shown.substr(0, 2)) * 6000 + std::stoi(shown.substr(3, 2)) * 100 + std::stoi(shown.substr(6, 2));
    EXPECT_NEAR(hundredths / 100.0, run, 0.011);
    // The first run of the track is its best, kept beside the save.
    EXPECT_EQ(obj("Canvas/Dialogs/TimeTrialComplete/Card/Best")->get_component<Text>()->text, "New best!");
    // Best times are keyed by mode and track. The tolerance just covers rounding to hundredths,
    // which moves a value by at most 0.005.
    EXPECT_NEAR(nlohmann::json::parse(read_text(BestTimes::GetPath()))["times"]["TIME_TRIAL/2"].get<double>(), run, 0.006);
    // No reward dialog, no coins, no progress.
    for (const char* d : {"MegaRampComplete", "FinalComplete", "LevelFailed"}) EXPECT_FALSE(obj(std::string("Canvas/Dialogs/") + d)->active_self()) << d;
    EXPECT_EQ(read_text(Vela_SaveLoad::GetSavePath()), before);
    EXPECT_EQ(saved()["Coins"].get<int>(), 700);
    EXPECT_EQ(saved()["megarampModeLevel"].get<int>(), 4);
    EXPECT_EQ(errors(), std::vector<std::string>{});

    // The way on: the track list.
    ASSERT_TRUE(click("Canvas/Dialogs/TimeTrialComplete/Card/Buttons/Next"));
    // The click only starts the change of scene, so the new one is waited for.
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 10.0));
}

TEST_F(FreeAndTimeTrialTest, TimeTrialSlowerThanTheBestShowsTheGapAndKeepsTheBest) {
    // The file must be there before the scene loads. Five seconds is a best that this track's run
    // can't beat: the test above still finds the clock running at that time.
    write_text(data_.file("BestTimes.json"), R"({"format": "BestTimes", "version": 1, "times": {"TIME_TRIAL/2": 5.0}})");
    start(GameMode::TIME_TRIAL, 2);
    obj("Autopilot")->get_component<Autopilot>()->drive = true;
    // Longer than the wait in the test above, because it also takes in the time before "GO!".
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/TimeTrialComplete")->active_self(); }, 230.0));
    const float run = gc->ElapsedTime();
    char expect[64];
    // The run is rounded to hundredths before the best is taken off: 83.456 becomes 83.46 and the
    // gap reads "+78.46 s".
    std::snprintf(expect, sizeof expect, "+%.2f s behind your best 00:05.00", std::round(run * 100.0f) / 100.0f - 5.0f);
    EXPECT_EQ(obj("Canvas/Dialogs/TimeTrialComplete/Card/Best")->get_component<Text>()->text, expect);
    // The slower run must replace the best neither in what the game reads back nor in the file.
    EXPECT_FLOAT_EQ(BestTimes::Best(GameMode::TIME_TRIAL, 2).value_or(0), 5.0f);
    EXPECT_NE(read_text(data_.file("BestTimes.json")).find("5.0"), std::string::npos);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Each case breaks one rule, and the error must name the file, the element counted from zero and
// the field, so that whoever edits a map can find the place.
TEST(FreeMapTest, BrokenMapsFailWithFileElementAndField) {
    const std::string spawn = R"("spawn": {"at": [0, 0]})";
    std::string many;
    // One element more than the 400 allowed. Each is valid by its form, and the comma is left out
    // before the first, so the count is what fails.
    for (int i = 0; i < 401; ++i) many += std::string(i ? ", " : "") + R"({"type": "nitro", "at": [0, 0]})";
    struct Case {
        std::string text, expect;
    };
    // In the second case a good loop comes first, so the bad piece must be reported as element 1.
    // The tabletop and the coins show two different errors: a piece whose 10 + 10 + 10 m reach
    // over the edge, and a position that is itself off the ground.
    const Case cases[] = {
        {R"({"elements": []})", "m.json: field \"spawn\": missing"},
        {"{" + spawn + R"(, "elements": [{"type": "loop", "at": [0, 20], "radius": 9}, {"type": "halfpipe", "at": [0, 0]}]})",
         "m.json: element 1: field \"type\": unknown element \"halfpipe\""},
        {"{" + spawn + R"(, "elements": [{"type": "kicker", "at": [0, 20], "length": 8, "height": 2, "colour": 1}]})",
         "m.json: element 0: field \"colour\": unknown field"},
        {"{" + spawn + R"(, "elements": [{"type": "kicker", "at": [0, 20], "length": 8}]})", "m.json: element 0: field \"height\": missing"},
        {"{" + spawn + R"(, "elements": [{"type": "kicker", "at": [0, 20], "length": 8, "height": 30}]})",
         "m.json: element 0: field \"height\": must lie between"},
        {"{" + spawn + R"(, "elements": [{"type": "tabletop", "at": [0, 140], "up": 10, "top": 10, "down": 10, "height": 2}]})",
         "m.json: element 0: field \"at\": the element reaches off the ground"},
        {"{" + spawn + R"(, "elements": [{"type": "coins", "at": [400, 0], "count": 3}]})", "m.json: element 0: field \"at\": lies off the ground"},
        {R"({"spawn": {"at": [0]}})", "m.json: spawn: field \"at\": expected [x, z]"},
        {"{\"spawn\": ", "m.json: not valid JSON"},
        {"{" + spawn + R"(, "elements": [)" + many + "]}", "m.json: field \"elements\": holds 401 elements; a map holds at most 400"},
    };
    for (const Case& c : cases) {
        FreeMapBuild m;
        std::string error;
        EXPECT_FALSE(build_free_map_text(c.text, "m.json", m, error)) << c.expect;
        // Searching backwards from position 0 can only match at the very start, so this tests a
        // prefix. Whatever follows, such as the limits after "must lie between", is left open.
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
}

// The shipped map: every kind of piece, coins to pick, and small enough for the frame budget.
using ShippedFreeMapTest = AppTest;
TEST_F(ShippedFreeMapTest, TheStuntParkHasEveryKindOfPieceWithinBudget) {
    FreeMapBuild m;
    std::string error;
    ASSERT_TRUE(build_free_map_file(app().content_path("levels/free/stunt_park.json"), m, error)) << error;
    // Counts the four drivable kinds in the order kicker, tabletop, quarterpipe, loop; elements of
    // other types are passed over.
    int kinds[4] = {0, 0, 0, 0};
    for (const FreeMapElement& e : m.elements) {
        if (e.type == "kicker") ++kinds[0];
        if (e.type == "tabletop") ++kinds[1];
        if (e.type == "quarterpipe") ++kinds[2];
        if (e.type == "loop") ++kinds[3];
    }
    for (int k : kinds) EXPECT_GE(k, 2);
    EXPECT_GE(std::count_if(m.items.begin(), m.items.end(), [](const TrackItem& i) { return i.kind == TrackItemKind::Coin; }), 30);
    EXPECT_LT(m.triangle_count(), 30000);
    // The loops have a collider mesh of their own, and it must not come out empty on a map that
    // holds loops.
    EXPECT_FALSE(m.loop_collider.indices.empty());
    // The position is the zone's centre, so half its height is added to get the top. With the
    // ground at 10 the top must lie below 9, or a car could fail while still driving on the map.
    EXPECT_LT(m.fail_zone.pose.position.y + m.fail_zone.size.y * 0.5f, m.height - 1.0f) << "the fail zone reaches the ground's top";
}

}  // namespace
}  // namespace sy::test
