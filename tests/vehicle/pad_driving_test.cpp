// The player's car on a pad: a stick's or trigger's travel goes to the car as it is (no steering ramp),
// keys still ramp, the pad's B is the handbrake while driving and X steps the chase camera.
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Each test gets a fresh app with the player's car at rest on flat ground and a chase camera aimed
// at it. If the scene fails to load, the fatal assertion in SetUp keeps the test body from
// running, so the tests use car without a null check.
class PadDrivingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(load_scene_json(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Car", "tag": "Player", "position": [0, 1.0, 0], "components": [
                {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
                {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]}, {"type": "VehicleController"}]},
            {"name": "Rig", "components": [{"type": "ChaseCamera", "target": "Car"}], "children": [{"name": "Cam"}]}]})"))
            << app().scenes().last_error();
        car = obj("Car")->get_component<VehicleController>();
        step_seconds(1.0);  // settled
    }
    // Given when the next frame starts, as a pad's events are.
    void pad_axis(const std::string& axis, float v) {
        // The hook lives for one frame and is popped from the back, so nothing may add another
        // hook during that step. The value is not sent again: the axis keeps it until the next
        // pad_axis call.
        app().frame_start_hooks().push_back([this, axis, v] { app().input().pad_axis(0, axis, v); });
        step();
        app().frame_start_hooks().pop_back();
    }
    void pad_button(const std::string& b, bool down) {
        app().frame_start_hooks().push_back([this, b, down] { app().input().pad_button(0, b, down); });
        step();
        app().frame_start_hooks().pop_back();
    }
    VehicleController* car = nullptr;
};

TEST_F(PadDrivingTest, TheStickSteersAtOnceWhileKeysRamp) {
    pad_axis("leftx", 1.0f);
    step(2);  // a physics step has come
    EXPECT_FLOAT_EQ(car->steer_input(), 1.0f) << "full stick is full lock in the first step";
    EXPECT_NEAR(car->steer_angle_now(), car->steer_lock_now(), 1e-4f);
    // The expected half comes from rescaling the travel left past the dead zone: with a dead zone
    // of 0.15, (0.575 - 0.15) / (1 - 0.15) = 0.5.
    pad_axis("leftx", -0.575f);
    step(2);
    EXPECT_NEAR(car->steer_input(), -0.5f, 0.01f) << "past the dead zone, the stick's travel as it is";
    // Centring the stick and waiting half a second lets the steering come back to the middle, so
    // the key's ramp starts from there.
    pad_axis("leftx", 0.0f);
    step_seconds(0.5);
    app().input().key("Right", true);
    step(2);
    EXPECT_GT(car->steer_input(), 0.0f);
    EXPECT_LT(car->steer_input(), 0.5f) << "a key ramps through the steering filter";
}

TEST_F(PadDrivingTest, TriggersGiveTheirTravelAndBHoldsTheHandbrake) {
    // Half travel gives slightly under half throttle. The stick's rescaling at 0.15 would give
    // about 0.41, outside the tolerance.
    pad_axis("righttrigger", 0.5f);
    step(2);
    EXPECT_NEAR(car->throttle_input(), 0.47f, 0.01f);
    step_seconds(1.0);
    EXPECT_GT(car->forward_speed(), 1.0f);
    pad_axis("righttrigger", 0.0f);
    pad_axis("lefttrigger", 1.0f);
    step(2);
    EXPECT_FLOAT_EQ(car->brake_input(), 1.0f);
    pad_axis("lefttrigger", 0.0f);
    pad_button("b", true);
    step(2);
    EXPECT_TRUE(app().input().driving());
    pad_button("b", false);
}

TEST_F(PadDrivingTest, XStepsTheChaseCameraThroughItsViews) {
    auto* rig = obj("Rig")->get_component<ChaseCamera>();
    EXPECT_EQ(rig->view(), 0);
    // Press and release take a frame each and together move the view on by one, not two.
    pad_button("x", true);
    pad_button("x", false);
    EXPECT_EQ(rig->view(), 1);
    EXPECT_GT(rig->view_distance(), rig->distance);
    press_key("C");
    EXPECT_EQ(rig->view(), 2);
}

}  // namespace
}  // namespace sy::test
