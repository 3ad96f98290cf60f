// Every parking level is parked by the bot through the on-screen controls, with at most three touches.
#include <cstdio>
#include <cstdlib>

#include "core/game_controller_base.hpp"
#include "driving/parking_complete.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/ui/image.hpp"
#include "tests/driving/modes_support.hpp"
#include "tests/driving/parking_bot.hpp"

namespace sy::test {
namespace {

// Takes the level controller's place in the small world: it keeps the reasons reported to it, and
// on reason 0 sets the game status that ends the driving loop.
struct LevelController : GameControllerBase {
    static void describe(Describe<LevelController>& d) { d.inherit<GameControllerBase>(); }
    void OnLevelCheck(int reasonIndex) override {
        // Recorded before the reason is looked at, so a repeated or different report also shows in
        // the list the test compares.
        checks.push_back(reasonIndex);
        if (reasonIndex == 0) GameManager::Instance().GameStatus = "Complete";
    }
    std::vector<int> checks;
};

// Wraps one level prefab with the controller, HUD objects and player car. The number is padded to
// two digits, so level 7 loads "ParkingLevel07".
std::string parking_world(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "ParkingLevel%02d", level);
    return std::string(R"({"objects": [
        {"name": "Controller", "tag": "GameController", "components": [{"type": "TestParkingController"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "ParkingPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
                {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0}]}]},
            {"name": "Lives", "components": [{"type": "RectTransform"}], "children": [
                {"name": "Life0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Life1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Life2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
        {"prefab": ")") + name + R"(", "name": "Level"},
        {"name": "Car", "tag": "Player", "position": [0, 0.8, 0], "components": [
            {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, -0.3, 0]},
            {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
            {"type": "VehicleController", "maxspeed": 150, "wheelRadius": 0.4, "suspensionRest": 0.35,
             "wheelPositions": [[-0.85, 0, 1.35], [0.85, 0, 1.35], [-0.85, 0, -1.3], [0.85, 0, -1.3]]},
            {"type": "VehicleModelBuilder", "vehicleIndex": 0}]}]})";
}

class ParkingLevelsTest : public ModesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkingLevelsTest, TheBotParksWithAtMostThreeTouches) {
    // Registered before the load because the scene document names this type.
    app().types().add<LevelController>("TestParkingController");
    gm().currentGameMode = GameMode::Parking;
    // The full parking scene runs with the same setting.
    VehicleSettings::of(app()).auto_reverse = false;
    ASSERT_TRUE(load_scene_json(parking_world(GetParam()))) << app().scenes().last_error();
    GameObject* car = obj("Car");
    GameObject* spawn = obj("Level/SpawnPoint");
    // The document puts the car at the origin; the level's spawn point gives its real start, and
    // one step runs before the bot takes over.
    car->set_position(spawn->position());
    car->set_rotation(spawn->rotation());
    step(1);
    ParkingBot bot(app(), *car, *obj("Level/BotRoute")->get_component<WaypointPath>());
    int most_touches = 0;
    double t = 0;
    // Ends on any game status or after 90 s, counting each step as 1/60 s.
    for (; t < 90.0 && !gm().GameStatus; t += 1.0 / 60.0) {
        // drive() sets the controls afresh each frame, so release() must follow it: wheel
        // straight, gas off, brake held while the bay completes.
        if (bot.drive()) bot.release();
        step(1);
        // The peak is kept because the count returns to 0 when a fourth touch loses the level; the
        // final value alone could hide that.
        most_touches = std::max(most_touches, gm().playerLifeParkingMode);
        // With the variable set, prints about four lines a second, one per 15 steps.
        if (std::getenv("SY_BOT_TRACE") && static_cast<int>(t * 60) % 15 == 0)
            std::printf("t %.2f pos %.2f %.2f yaw %.1f v %.2f touches %d\n", t, car->position().x, car->position().z, car->euler_angles().y,
                        car->get_component<VehicleController>()->forward_speed(), gm().playerLifeParkingMode);
    }
    auto* controller = obj("Controller")->get_component<LevelController>();
    // Exactly one report, with reason 0. A timeout leaves the list empty and a second report makes
    // it longer; both fail here.
    ASSERT_EQ(controller->checks, std::vector<int>{0}) << "level " << GetParam() << " not parked after " << t << " s, touches "
                                                       << most_touches << ", car at " << car->position().x << ", " << car->position().z;
    EXPECT_LE(most_touches, 3);
    EXPECT_TRUE(log_has("..........Complete Level......."));
    std::printf("parking level %d: parked in %.1f s with %d touches\n", GetParam(), t, most_touches);
}

// Levels 1 to 20, as the range's end is left out.
INSTANTIATE_TEST_SUITE_P(Levels, ParkingLevelsTest, ::testing::Range(1, 21));

}  // namespace
}  // namespace sy::test
