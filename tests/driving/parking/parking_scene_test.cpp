// The parking scene as a player meets it: opened first it plays parking level 1; each surroundings brings
// its own near dressing of the level being played; there is no nitro; and the on-screen gear button,
// tapped where it is drawn, puts the car in reverse and back.
#include <cmath>
#include <string>

#include "core/game_manager.hpp"
#include "driving/car/nitro_manager.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

const char* kSurroundings[] = {"CityLot", "Harbour", "Garden"};

class ParkingSceneTest : public ModesTest {
protected:
    Vela_GameController* gc = nullptr;
    bool load_parking() {
        if (!load_scene("ParkingMode")) return false;
        gc = app().find_object_of_type<Vela_GameController>();
        return gc != nullptr;
    }
    bool wait_for_control() {
        return step_until([&] { return gc->playerVehicle.get() && gc->playerVehicle->can_control; }, 10.0);
    }
    VehicleController& car() { return *gc->playerVehicle.get(); }
    // A press and release where the control is drawn, one frame apart, given as the platform gives touches.
    void tap(const std::string& path) {
        app().find_system<UiSystem>()->layout();  // rectangles are placed when the UI is drawn or hit
        const glm::vec2 at = obj(path)->get_component<RectTransform>()->screen_rect().center();
        auto& hooks = app().frame_start_hooks();
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            hooks.push_back([this, phase, at] { app().input().touch(0, phase, at); });
            step();
            hooks.pop_back();
        }
    }
    std::string gear_label() { return obj("Canvas/Controls/Gear/Label")->get_component<Text>()->text; }
};

TEST_F(ParkingSceneTest, OpenedFirstItPlaysParkingLevelOneWithoutCutSceneOrNitro) {
    // No menu chose a mode: the session still says MegaRamp, level 0.
    ASSERT_EQ(gm().currentGameMode, GameMode::MegaRamp);
    ASSERT_TRUE(load_parking());
    ASSERT_TRUE(wait_for_control());
    EXPECT_EQ(gm().currentGameMode, GameMode::Parking);
    EXPECT_TRUE(obj("Levels/Parking/Level 1")->active_self());
    EXPECT_FALSE(obj("Cutscenes/PlaneDrop")->active_self());
    EXPECT_FALSE(obj("Cutscenes/GarageExit")->active_self());
    EXPECT_FALSE(obj("CountDownRig/CountLights")->active_self());
    const glm::vec3 spawn = obj("Levels/Parking/Level 1/SpawnPoint")->position();
    EXPECT_LT(std::hypot(gc->player->position().x - spawn.x, gc->player->position().z - spawn.z), 0.5f);
    EXPECT_EQ(NitroManager::Instance(), nullptr);
    EXPECT_EQ(obj("Canvas/Hud/NitroBar"), nullptr);
    EXPECT_EQ(obj("Canvas/Controls/Nitro"), nullptr);
    EXPECT_TRUE(obj("Canvas/Controls/Gear")->active_in_hierarchy());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(obj("Canvas/Lives/Life" + std::to_string(i))->active_in_hierarchy());
}

// Every level carries its near dressing for each surroundings; only the one of the surroundings played shows.
TEST_F(ParkingSceneTest, TheLevelsDressingFollowsTheSurroundingsPlayed) {
    for (int level : {1, 12, 20})
        for (int env = 0; env < 3; ++env) {
            gm().currentGameMode = GameMode::Parking;
            gm().CurrentLevel = level;
            gm().changeEnvironment = false;
            gm().currentParkingEnvironment = env;
            ASSERT_TRUE(load_parking());
            ASSERT_TRUE(wait_for_control());
            const std::string dressing = "Levels/Parking/Level " + std::to_string(level) + "/Dressing/";
            for (int other = 0; other < 3; ++other) {
                EXPECT_EQ(obj(std::string("Surroundings/") + kSurroundings[other])->active_self(), other == env);
                EXPECT_EQ(obj(dressing + kSurroundings[other])->active_self(), other == env)
                    << "level " << level << " played in " << kSurroundings[env] << ", dressing " << kSurroundings[other];
            }
        }
}

TEST_F(ParkingSceneTest, TheGearButtonPutsTheCarInReverseAndBack) {
    gm().currentGameMode = GameMode::Parking;
    gm().CurrentLevel = 1;
    ASSERT_TRUE(load_parking());
    ASSERT_TRUE(wait_for_control());
    ASSERT_FALSE(VehicleSettings::of(app()).auto_reverse);
    EXPECT_EQ(gear_label(), "D");
    Input& in = app().input();
    auto drive = [&](double seconds) {
        in.virtual_button("Gas", true);
        step_seconds(seconds);
        in.virtual_button("Gas", false);
        in.virtual_button("Brake", true);
        step_until([&] { return std::abs(car().forward_speed()) < 0.05f; }, 5.0);
        in.virtual_button("Brake", false);
    };
    const glm::vec3 start = gc->player->position();
    tap("Canvas/Controls/Gear");
    step();
    EXPECT_EQ(car().direction(), -1);
    EXPECT_EQ(gear_label(), "R");
    // Gas now backs the car up towards the start wall.
    const glm::vec3 fwd = gc->player->forward();
    in.virtual_button("Gas", true);
    ASSERT_TRUE(step_until([&] { return car().forward_speed() < -0.5f; }, 2.0)) << "the car does not back up";
    in.virtual_button("Gas", false);
    drive(0.6);
    EXPECT_LT(glm::dot(gc->player->position() - start, fwd), -0.3f);
    // Tapped again it drives forward.
    tap("Canvas/Controls/Gear");
    step();
    EXPECT_EQ(gear_label(), "D");
    const glm::vec3 back = gc->player->position();
    drive(1.0);
    EXPECT_GT(glm::dot(gc->player->position() - back, fwd), 0.5f);
}

// The touch counter belongs to one attempt: after touches, Pause -> Restart starts with all three hearts
// and a counter at zero, so the first touch of the new attempt takes the first heart, not the last.
TEST_F(ParkingSceneTest, ARestartBeginsWithAllHeartsAndNoTouches) {
    ASSERT_TRUE(load_parking());
    ASSERT_TRUE(wait_for_control());
    gm().playerLifeParkingMode = 2;  // two touches, the second a moment ago
    gm().oneTimeTrigger = false;
    gc->PauseGame();
    gc->RetryLevel();
    const Handle<Vela_GameController> first(gc);
    ASSERT_TRUE(step_until([&] {
        auto* c = app().find_object_of_type<Vela_GameController>();
        return !first.get() && c && c->playerVehicle.get() && c->playerVehicle->can_control;
    }, 15.0));
    EXPECT_EQ(gm().playerLifeParkingMode, 0);
    EXPECT_TRUE(gm().oneTimeTrigger);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(obj("Canvas/Lives/Life" + std::to_string(i))->active_self()) << i;
}

}  // namespace
}  // namespace sy::test
