// The steering filter: a key press turns the wheels over a moment, the release brings them back a little
// faster, and the lock shrinks with speed. Driven through the filter alone and through a car on the keys.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/vehicle_catalog.hpp"
#include "platform/vehicle/steering_filter.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

constexpr float kDt = 0.02f;

// Seconds until the filter, fed `input` from `from`, first reaches `level` (or -1 within 2 s).
float time_to(SteeringFilter& f, float input, float level, const SteeringTuning& t) {
    for (int i = 1; i <= 100; ++i)
        if (std::abs(f.step(input, kDt, t) - level) < 1e-4f) return static_cast<float>(i) * kDt;
    return -1.0f;
}

TEST(SteeringFilter, AStepInputRampsToFullLockAndBackFasterThroughTheCentre) {
    const SteeringTuning t;  // the shipped figures are the defaults
    ASSERT_GE(t.rampUp, 0.15f);
    ASSERT_LE(t.rampUp, 0.3f);
    ASSERT_LT(t.rampDown, t.rampUp);
    SteeringFilter f;
    // The curve of a held key: a straight ramp, a tenth of the lock per tenth of the ramp, then full lock.
    std::vector<float> curve;
    for (int i = 0; i < 20; ++i) curve.push_back(f.step(1.0f, kDt, t));
    for (int i = 0; i < 20; ++i) {
        const float expect = std::min(1.0f, (static_cast<float>(i) + 1.0f) * kDt / t.rampUp);
        EXPECT_NEAR(curve[static_cast<size_t>(i)], expect, 1e-4f) << "step " << i;
    }
    // Let go: back to the centre in rampDown.
    EXPECT_NEAR(time_to(f, 0.0f, 0.0f, t), t.rampDown, kDt);
    // A tap of 0.06 s only reaches a quarter of the lock.
    for (int i = 0; i < 3; ++i) f.step(1.0f, kDt, t);
    EXPECT_NEAR(f.value(), 3 * kDt / t.rampUp, 1e-4f);
    f.reset();
    // From full right to full left: through the centre at the fast rate, then out at the slow one.
    for (int i = 0; i < 20; ++i) f.step(1.0f, kDt, t);
    EXPECT_NEAR(time_to(f, -1.0f, -1.0f, t), t.rampDown + t.rampUp, kDt);
    // A half input (an analogue stick) stops at half.
    f.reset();
    EXPECT_NEAR(time_to(f, 0.5f, 0.5f, t), 0.5f * t.rampUp, kDt);
}

TEST(SteeringFilter, TheLockShrinksWithSpeedDownToItsFloor) {
    const SteeringTuning t;
    const float low = 34.0f, wheelbase = 2.65f;
    const float rad = 3.14159265f / 180.0f;
    EXPECT_NEAR(steering_lock(t, low, wheelbase, 0.0f), low * rad, 1e-5f);
    EXPECT_NEAR(steering_lock(t, low, wheelbase, 4.0f), low * rad, 1e-5f);  // parking pace: the whole lock
    float last = 10.0f;
    for (float v = 6.0f; v <= 40.0f; v += 2.0f) {
        const float lock = steering_lock(t, low, wheelbase, v);
        EXPECT_LE(lock, last) << v;
        EXPECT_GE(lock, t.minLock * rad - 1e-6f) << v;
        // Between the low-speed lock and the floor: just the sideways pull lockGrip names.
        if (lock > t.minLock * rad + 1e-4f && lock < low * rad - 1e-4f) EXPECT_NEAR(v * v * std::tan(lock) / wheelbase, t.lockGrip, 0.05f) << v;
        last = lock;
    }
    EXPECT_NEAR(steering_lock(t, low, wheelbase, 40.0f), t.minLock * rad, 1e-5f);
}

TEST(SteeringFilter, AHeldKeysLockFollowsItsOwnCurveAndAnAnalogueInputKeepsTheGripLock) {
    SteeringTuning t;
    t.keyGrip = {{8.0f, 18.0f}, {16.0f, 12.0f}, {26.0f, 8.0f}};
    const float low = 34.0f, wheelbase = 2.65f;
    const float rad = 3.14159265f / 180.0f;
    // The curve between and beyond its points.
    const struct { float speed, pull; } cases[] = {{0.0f, 18.0f}, {8.0f, 18.0f}, {12.0f, 15.0f}, {21.0f, 10.0f}, {26.0f, 8.0f}, {40.0f, 8.0f}};
    for (const auto& c : cases) EXPECT_NEAR(key_grip(t.keyGrip, t.lockGrip, c.speed), c.pull, 1e-4f) << c.speed;
    EXPECT_FLOAT_EQ(key_grip({}, t.lockGrip, 20.0f), t.lockGrip);
    EXPECT_NEAR(steering_lock(t, low, wheelbase, 3.0f, true), low * rad, 1e-5f);  // walking pace: the whole lock
    for (float v = 10.0f; v <= 34.0f; v += 4.0f) {
        const float key = steering_lock(t, low, wheelbase, v, true), analogue = steering_lock(t, low, wheelbase, v);
        // A held key asks the tyres for the curve's pull and no more, with no floor: at 30 m/s that is under
        // half the analogue floor of minLock degrees, a lane change rather than a spin.
        EXPECT_NEAR(v * v * std::tan(key) / wheelbase, key_grip(t.keyGrip, t.lockGrip, v), 0.05f) << v;
        EXPECT_LT(key, analogue) << v;
    }
    EXPECT_LT(steering_lock(t, low, wheelbase, 30.0f, true), 0.5f * t.minLock * rad);
}

class SteeringCarTest : public AppTest {};

// The player's car on the keys: the wheels follow the filter's curve, the garage's cars take the filter's
// figures from the catalog, and a computer driver's inputs do not go through it.
TEST_F(SteeringCarTest, TheRightKeyTurnsTheWheelsOverTheRampAndTheCatalogSetsIt) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
        {"name": "Car", "tag": "Player", "position": [0, 1.0, 0], "components": [
            {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
            {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
            {"type": "VehicleController"}, {"type": "VehicleModelBuilder", "vehicleIndex": 0}]}]})"))
        << app().scenes().last_error();
    auto* car = obj("Car")->get_component<VehicleController>();
    const SteeringTuning shipped = VehicleCatalog::shipped(app()).steering;
    EXPECT_FLOAT_EQ(car->steer_ramp_up, shipped.rampUp);
    EXPECT_FLOAT_EQ(car->steer_lock_grip, shipped.lockGrip);
    step_seconds(1.0);  // settled, standing still
    app().input().key("Right", true);
    std::vector<float> angle;
    for (int i = 0; i < 30; ++i) {
        app().step(kDt);
        angle.push_back(car->steer_angle_now());
    }
    const float lock = car->steer_lock_now();
    EXPECT_GT(lock, 0.5f);  // about the whole low-speed lock at a standstill
    // Not at once: under half way at a third of the ramp, at full lock by the end of it.
    const int third = static_cast<int>(shipped.rampUp / 3.0f / kDt);
    EXPECT_LT(angle[static_cast<size_t>(third)], lock * 0.5f);
    EXPECT_GT(angle[static_cast<size_t>(third)], 0.0f);
    EXPECT_NEAR(angle.back(), lock, 1e-3f);
    app().input().key("Right", false);
    step_seconds(shipped.rampDown + 0.05f);
    EXPECT_NEAR(car->steer_angle_now(), 0.0f, 1e-4f);
    // A computer driver's steering is its own: no ramp.
    car->set_inputs(0.0f, 0.0f, 1.0f);
    step_seconds(0.3);
    EXPECT_NEAR(car->steer_input(), 1.0f, 1e-6f);
}

// At speed a held key gets the keys' gentler lock from the shipped curve; the analogue axis, and a computer
// driver, keep the grip lock.
TEST_F(SteeringCarTest, AtSpeedTheKeysGetTheirOwnGentlerLockAndTheAxisTheGripLock) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4000, 1, 4000]}]},
        {"name": "Car", "tag": "Player", "position": [0, 1.0, 0], "components": [
            {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
            {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
            {"type": "VehicleController"}, {"type": "VehicleModelBuilder", "vehicleIndex": 0}]}]})"))
        << app().scenes().last_error();
    auto* car = obj("Car")->get_component<VehicleController>();
    const SteeringTuning shipped = VehicleCatalog::shipped(app()).steering;
    ASSERT_FALSE(shipped.keyGrip.empty()) << "vehicles.json gives the keys no curve of their own";
    step_seconds(1.0);
    auto* body = obj("Car")->get_component<Rigidbody>();
    auto lock_at = [&](float speed) {
        body->set_velocity(obj("Car")->forward() * speed);
        return car->steer_lock_now();
    };
    app().input().key("Right", true);
    app().step(kDt);
    ASSERT_TRUE(car->digital_input());
    const float key = lock_at(26.0f);
    // The pull of a held key at 26 m/s: what a wide bend at that speed asks and a little over, not the tyres' limit.
    const float pull = 26.0f * 26.0f * std::tan(key) / car->wheelbase();
    EXPECT_NEAR(pull, key_grip(shipped.keyGrip, shipped.lockGrip, 26.0f), 0.05f);
    EXPECT_LT(pull, 0.6f * shipped.lockGrip);
    app().input().key("Right", false);
    app().input().set_virtual_axis("Horizontal", 0.5f);
    app().step(kDt);
    EXPECT_FALSE(car->digital_input());
    EXPECT_GT(lock_at(26.0f), key * 1.5f);
    app().input().set_virtual_axis("Horizontal", 0.0f);
    app().input().key("Left", true);
    app().step(kDt);
    EXPECT_TRUE(car->digital_input());
    car->set_inputs(0.0f, 0.0f, 0.3f);
    EXPECT_FALSE(car->digital_input());
}

}  // namespace
}  // namespace sy::test
