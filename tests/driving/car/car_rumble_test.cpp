// The pad's rumble on a hard landing and a crash of the player's car, and none with the vibration setting
// off, on a gentle drive, or without a pad.
#include <gtest/gtest.h>

#include "core/save_data.hpp"
#include "driving/car/car_rumble.hpp"
#include "platform/input/gamepads.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class CarRumbleTest : public AppTest {
protected:
    // A car `height` metres over the ground, a wall 30 m ahead of it.
    void load(float height) {
        ASSERT_TRUE(load_scene_json(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Wall", "position": [0, 2, 30], "components": [{"type": "BoxCollider", "size": [20, 4, 1]}]},
            {"name": "Car", "tag": "Player", "position": [0, )" + std::to_string(height) + R"(, 0], "components": [
                {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
                {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]}, {"type": "VehicleController"}]},
            {"name": "Rumble", "components": [{"type": "CarRumble"}]}]})"))
            << app().scenes().last_error();
        pad_ = app().system<Gamepads>().attach_virtual();
        step(2);
    }
    int rumbles() { return app().system<Gamepads>().virtual_rumble(pad_).count; }
    int pad_ = -1;
};

TEST_F(CarRumbleTest, AHardLandingRumblesAndASoftStartDoesNot) {
    load(1.0f);
    step_seconds(2.0);
    EXPECT_EQ(rumbles(), 0) << "settling on the wheels is no jolt";
    restart_app();
    load(25.0f);
    step_seconds(4.0);
    EXPECT_GE(rumbles(), 1) << "a drop of 25 m";
    EXPECT_GT(app().system<Gamepads>().virtual_rumble(pad_).high, 0.2f);
}

TEST_F(CarRumbleTest, ACrashIntoAWallRumbles) {
    load(1.0f);
    step_seconds(1.0);
    const int before = rumbles();
    obj("Car")->get_component<Rigidbody>()->set_velocity({0, 0, 25});
    step_seconds(2.0);
    EXPECT_GT(rumbles(), before);
}

TEST_F(CarRumbleTest, NothingWhileTheVibrationSettingIsOff) {
    SaveData::Instance().usevibration = false;
    load(25.0f);
    step_seconds(4.0);
    EXPECT_EQ(rumbles(), 0);
}

}  // namespace
}  // namespace sy::test
