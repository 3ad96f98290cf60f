/*
 * Tests the stunt pieces in small scenes written as JSON, where a car is flown or placed into
 * trigger boxes, the app is stepped, and the car, camera or platform is then read back. Most
 * scenes use a weightless car, so whatever moves it comes from the piece under test; the anti-roll
 * tests drop a real one onto flat ground instead. Objects are looked up by path after a scene is
 * loaded, and tests with several cases restart the app between them so that no state carries over.
 * The last test checks the player cars of the GamePlay scene for the layer and components these
 * pieces need.
 */
#include <cmath>

#include "driving/car/barrel_roller.hpp"
#include "driving/camera/camera_angle_changer.hpp"
#include "driving/car/enforced_anti_roll.hpp"
#include "driving/stunts/mechanic_controller.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/stunts/roll_trigger.hpp"
#include "driving/car/vehicle_values_changer.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/math.hpp"
#include "platform/ui/animator.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// A trigger box of 10 units at z = 20, with the given behaviour.
std::string trigger_at(const std::string& name, const std::string& behaviour, const std::string& z = "20") {
    // The behaviour is pasted in as raw JSON and must be a complete component object. The box
    // reaches 5 units each way, so at the default z it spans 15 to 25.
    return R"({"name": ")" + name + R"(", "position": [0, 0, )" + z + R"(], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]}, {"type": "AudioSource", "playOnAwake": false}, )" + behaviour + "]}";
}

// A weightless player body (no ground, no gravity), so only the stunt element turns or moves it.
std::string floating_car(const std::string& extra = R"(, {"type": "BarrelRoller"})", const std::string& layer = "0") {
    // The extra text lands inside the component list and so has to begin with a comma; an empty
    // string gives a car without a roller. Zero angular drag keeps the body from damping a turn by
    // itself.
    return R"({"name": "Car", "tag": "Player", "layer": )" + layer + R"(, "position": [0, 0, 0], "components": [
        {"type": "Rigidbody", "mass": 1200, "useGravity": false, "angularDrag": 0},
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]})" + extra + "]}";
}

class StuntElementsTest : public ModesTest {
protected:
    // Both helpers look the car up on each call, so they stay valid after restart_app and a new
    // scene.
    Rigidbody* body() { return obj("Car")->get_component<Rigidbody>(); }
    BarrelRoller* roller() { return obj("Car")->get_component<BarrelRoller>(); }
    // Sends the weightless car along +z at `speed` and sums its turning about z until the roll ends.
    float roll_at(float speed, float* seconds = nullptr) {
        // The turn is summed frame by frame because the Euler angle wraps at 360: going from 350
        // to 10 adds 20. This holds while a frame turns the car less than 180 degrees; three rolls
        // in 2.4 s average 7.5 degrees a frame.
        body()->set_velocity({0, 0, speed});
        step(1);
        float total = 0.0f, last = obj("Car")->euler_angles().z, t = 0.0f;
        bool started = false;
        // Eight seconds is the limit for a car that never starts to roll; otherwise the loop ends
        // on the first frame after the roll, whose turning is already in the total.
        for (int i = 0; i < 60 * 8; ++i) {
            step(1);
            const float z = obj("Car")->euler_angles().z;
            total += delta_angle(last, z);
            last = z;
            if (roller()->isDoingBarrelRoll) {
                started = true;
                t += 1.0f / 60.0f;
            } else if (started) {
                break;
            }
        }
        if (seconds) *seconds = t;
        return total;
    }
};

TEST_F(StuntElementsTest, TheAutomaticRollCountFollowsTheSpeed) {
    // The values at the edges matter: 59.9 gives one roll and 60.5 gives two, but exactly 60 gives
    // three, as does exactly 40.
    struct Case {
        float speed;
        int rolls;
    } cases[] = {{40.5f, 1}, {59.9f, 1}, {60.0f, 3}, {60.5f, 2}, {69.9f, 2}, {70.0f, 3}, {85.0f, 3}, {40.0f, 3}};
    for (const auto& c : cases) EXPECT_EQ(RollTrigger::AutomaticRollCount(c.speed), c.rolls) << c.speed;
}

TEST_F(StuntElementsTest, ARollTriggerTurnsTheCarWholeTurnsAndLeavesItsVelocityAlone) {
    struct Case {
        float speed;
        const char* direction;
        float turned;  // degrees about z, positive to the left
    } cases[] = {{50.0f, "Left", 360.0f}, {65.0f, "Left", 720.0f}, {50.0f, "Right", -360.0f}, {72.0f, "Right", -1080.0f}, {50.0f, "Neutral", 0.0f}};
    // The expected turn is the automatic count times 360 with the sign of the direction: 65 gives
    // two rolls, so 720 to the left, and 72 gives three, so -1080 to the right.
    for (const auto& c : cases) {
        restart_app();
        ASSERT_TRUE(load_world(floating_car() + ",\n" +
                               trigger_at("Roll", R"({"type": "RollTrigger", "rollDirection": ")" + std::string(c.direction) + R"("})")));
        float seconds = 0.0f;
        const float turned = roll_at(c.speed, &seconds);
        EXPECT_NEAR(turned, c.turned, 3.0f) << c.speed << " " << c.direction;
        // At 50 the roll lasts about 1.67 s and at 72 it lasts 2.4 s. Neutral never rolls and has
        // no time to check.
        if (c.turned != 0.0f) EXPECT_NEAR(seconds, c.speed / 30.0f, 0.05f) << c.speed;  // the whole roll takes speed / 30 s
        EXPECT_FALSE(roller()->isDoingBarrelRoll);
        const float z = obj("Car")->euler_angles().z;
        // Upright may read as just above 0 or just below 360, so 359 counts as 1 degree off.
        EXPECT_LT(std::min(z, 360.0f - z), 2.0f) << "ends upright";
        EXPECT_NEAR(body()->velocity().z, c.speed, 0.3f);  // only the orientation is driven
    }
}

TEST_F(StuntElementsTest, SlowCarsAndCarsWithoutARollerAreNotRolled) {
    ASSERT_TRUE(load_world(floating_car() + ",\n" + trigger_at("Roll", R"({"type": "RollTrigger"})")));
    EXPECT_NEAR(roll_at(30.0f), 0.0f, 0.1f);

    restart_app();
    ASSERT_TRUE(load_world(floating_car("") + ",\n" + trigger_at("Roll", R"({"type": "RollTrigger"})")));
    // roll_at would follow a null roller here, so the car is sent off directly. One second at 50
    // units a second carries it right through the box.
    body()->set_velocity({0, 0, 50});
    step_seconds(1.0);
    EXPECT_TRUE(log_has("No BarrelRoll Component Found On Triggered Object Car"));
}

TEST_F(StuntElementsTest, ASlowMotionCutLastsTenRealSecondsAndPutsTheCameraBack) {
    ASSERT_TRUE(load_world(floating_car() + R"(,
        {"name": "Rig", "components": [{"type": "ChaseCamera", "target": "Car"}], "children": [{"name": "Pivot"}]},
        {"name": "Views", "children": [{"name": "Low", "position": [3, -1, 2], "rotation": [0, 40, 0]}]},
        )" + trigger_at("Cut", R"({"type": "CameraAngleChanger", "cameraPositionsToReach": ["Views/Low"], "voiceOvers": ["vo_go.wav"]})", "6")));
    step(1);
    auto* cut = obj("Cut")->get_component<CameraAngleChanger>();
    // Puts the car in the middle of the box, which sits at z = 6 in this scene.
    obj("Car")->set_position({0, 0, 6});
    step(2);
    EXPECT_TRUE(cut->inAction);
    EXPECT_FLOAT_EQ(app().time().time_scale, 0.2f);
    step_seconds(3.0);
    EXPECT_NEAR(obj("Rig/Pivot")->local_position.x, 3.0f, 0.1f);  // swung round to the set view
    // The car leaves the box, which ends at z = 11, and the cut must run on regardless: it ends by
    // time, not by the exit.
    obj("Car")->set_position({0, 0, 30});
    step_seconds(6.0);  // 9 s in: still slow
    EXPECT_FLOAT_EQ(app().time().time_scale, 0.2f);
    // The waits add up to 10.1 s, just past the ten. They count real seconds; at a fifth of the
    // speed only about 2 s of game time have gone by.
    step_seconds(1.1);
    EXPECT_FLOAT_EQ(app().time().time_scale, 1.0f);
    EXPECT_FALSE(cut->inAction);
    // The pivot needs time to glide back to its own origin after normal speed returns.
    step_seconds(3.0);
    EXPECT_NEAR(glm::length(obj("Rig/Pivot")->local_position), 0.0f, 0.05f);
}

TEST_F(StuntElementsTest, FallingObjectsWaitForThePlayer) {
    ASSERT_TRUE(load_world(floating_car() + R"(,
        {"name": "Rock", "position": [30, 20, 0], "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "radius": 1}]},
        {"name": "Stranger", "position": [0, 50, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
        )" + trigger_at("Drop", R"({"type": "GravityActivator", "objectsToActivateGravityUpon": ["Rock"]})")));
    step(1);
    // The stranger is inside the box but lacks the Player tag, so the rock must stay at its height
    // of 20.
    obj("Stranger")->set_position({0, 0, 20});  // not the player's
    step_seconds(1.0);
    EXPECT_NEAR(obj("Rock")->position().y, 20.0f, 0.001f);
    obj("Car")->set_position({0, 0, 20});
    step_seconds(1.0);
    // A free fall of one second under 9.81 covers about 4.9 units, to roughly 15; the bound of 17
    // leaves room for the trigger to react.
    EXPECT_LT(obj("Rock")->position().y, 17.0f);
    EXPECT_FALSE(obj("Rock")->get_component<Rigidbody>()->is_kinematic);
}

TEST_F(StuntElementsTest, AMovingPlatformCatchesTheFirstCarOnTheCarLayerOnly) {
    // Car and Other share the tag and layer 8, while Crate has neither. The lift's Animator starts
    // disabled, so it stands still until something is caught.
    ASSERT_TRUE(load_world(floating_car("", "8") + R"(,
        {"name": "Other", "tag": "Player", "layer": 8, "position": [0, 0, -40], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Crate", "position": [0, 0, -60], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Lift", "position": [0, 0, 20], "components": [
            {"type": "Animator", "enabled": false, "defaultState": "Move",
             "states": [{"name": "Move", "clip": "Bob", "duration": 4, "amplitude": 10, "axis": [1, 0, 0]}]}],
         "children": [{"name": "Deck", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 10]},
            {"type": "MovingPlatform"}]}]})"));
    step(1);
    obj("Crate")->set_position({0, 0, 20});  // wrong layer: ignored
    step(3);
    auto* platform = obj("Lift/Deck")->get_component<MovingPlatform>();
    EXPECT_FALSE(platform->objectCatched);
    // The crate is moved away first, so that only the car is in the box for the catch.
    obj("Crate")->set_position({0, 0, -60});
    // The car arrives with some speed, so the zero velocity checked below shows that the platform
    // stopped it.
    body()->set_velocity({0, 0, 5});
    obj("Car")->set_position({0, 0, 20});
    step(2);
    // Catching makes the car a child of the deck, so its path changes and the plain name is not
    // used again until it is let go.
    ASSERT_EQ(platform->objectCatched.get(), obj("Lift/Deck/Car"));
    EXPECT_NEAR(glm::length(obj("Lift/Deck/Car")->get_component<Rigidbody>()->velocity()), 0.0f, 0.01f);
    EXPECT_TRUE(obj("Lift")->get_component<Animator>()->enabled());
    step_seconds(1.0);  // a quarter of the bob: the lift and the car on it are 10 units over
    EXPECT_NEAR(obj("Lift")->position().x, 10.0f, 0.5f);
    EXPECT_NEAR(obj("Lift/Deck/Car")->position().x, 10.0f, 0.5f);

    // Other would qualify by tag and layer; it is left alone because the platform already holds a
    // car.
    obj("Other")->set_position(obj("Lift/Deck")->position());  // a second car is not caught
    step(3);
    EXPECT_EQ(obj("Other")->parent(), nullptr);
    // Moving the car far out of the box triggers the exit, which must detach it from the deck.
    obj("Lift/Deck/Car")->set_position({100, 0, 100});
    step(3);
    EXPECT_EQ(obj("Car")->parent(), nullptr);
    EXPECT_TRUE(log_has("Trigger Exit with Car 8"));
}

TEST_F(StuntElementsTest, MechanicsWakeOnceAndSteeringHelpersChangeForTheLevel) {
    // Both hammers share this component list: they idle until the parameter named Trigger moves
    // them to Swing.
    const std::string swing = R"([{"type": "Animator", "defaultState": "Idle", "states": [{"name": "Idle"},
        {"name": "Swing", "clip": "Wobble", "amplitude": 30}], "transitions": [{"parameter": "Trigger", "to": "Swing"}]}])";
    ASSERT_TRUE(load_world(floating_car(R"(, {"type": "VehicleController"})") + R"(,
        {"name": "Hammer1", "tag": "Mechanic", "position": [50, 0, 0], "components": )" + swing + R"(},
        {"name": "Hammer2", "tag": "Mechanic", "position": [60, 0, 0], "components": )" + swing + R"(},
        )" + trigger_at("Wake", R"({"type": "MechanicController"})") + ",\n" +
                           trigger_at("Grip", R"({"type": "VehicleValuesChanger"})", "60")));
    step(1);
    EXPECT_EQ(obj("Hammer1")->get_component<Animator>()->current_state(), "Idle");
    obj("Car")->set_position({0, 0, 20});
    step(2);
    EXPECT_EQ(obj("Hammer1")->get_component<Animator>()->current_state(), "Swing");
    EXPECT_EQ(obj("Hammer2")->get_component<Animator>()->current_state(), "Swing");
    // The trigger switches its own object off, so it cannot wake the hammers again.
    EXPECT_FALSE(obj("Wake")->active_self());

    auto* car = obj("Car")->get_component<VehicleController>();
    // A baseline, read before the car is put into the second box, which is centred on z = 60.
    EXPECT_FLOAT_EQ(car->steering_helper_linear_strength, 0.0f);
    obj("Car")->set_position({0, 0, 60});
    step(2);
    EXPECT_FLOAT_EQ(car->steering_helper_linear_strength, 0.5f);
    EXPECT_FLOAT_EQ(car->steering_helper_angular_strength, 1.0f);
}

// A car thrown nose-down off a height over flat ground on layer 9.
const char* kJump = R"({"objects": [
    {"name": "Ground", "layer": 9, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "tag": "Player", "position": [0, 30, -100], "rotation": [35, 0, 0], "components": [
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, -0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
        {"type": "VehicleController", "wheelRadius": 0.4, "suspensionRest": 0.35,
         "wheelPositions": [[-0.85, 0, 1.35], [0.85, 0, 1.35], [-0.85, 0, -1.3], [0.85, 0, -1.3]]},
        {"type": "EnforcedAntiRoll", "groundLayer": 512, "fixAutomatically": AUTO, "airTimeRequiredForActivation": 0.2}]},
    TRIGGER]})";

// Loads kJump with its two placeholders filled in. Its groundLayer is a bit mask, not a layer
// number: 512 is 1 << 9, the ground's layer 9.
class AntiRollTest : public ModesTest {
protected:
    // The default trigger is an empty object because the placeholder follows a comma and the JSON
    // needs something there. The lengths 4 and 7 must match the placeholder words.
    bool load_jump(bool automatic, const std::string& trigger = R"({"name": "Nothing"})") {
        std::string doc = kJump;
        doc.replace(doc.find("AUTO"), 4, automatic ? "true" : "false");
        doc.replace(doc.find("TRIGGER"), 7, trigger);
        return load_scene_json(doc);
    }
    EnforcedAntiRoll* fixer() { return obj("Car")->get_component<EnforcedAntiRoll>(); }
    float pitch() {
        // Maps 0..360 to -180..180, so 350 reads as -10 and nose-up and nose-down compare evenly
        // around zero.
        const float x = obj("Car")->euler_angles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST_F(AntiRollTest, ALongFallTurnsTheCarLevelAndTheCorrectionStopsOnTouchdown) {
    ASSERT_TRUE(load_jump(true));
    step(1);
    obj("Car")->get_component<Rigidbody>()->set_velocity({0, 0, 15});
    // Long enough to pass the 0.2 s of air time set in the scene, after which the correction may
    // begin.
    step_seconds(0.4);
    EXPECT_TRUE(fixer()->fixingRot);
    EXPECT_GT(fixer()->airTime, 0.2f);
    float last_pitch = pitch();
    bool landed = false;
    for (int i = 0; i < 60 * 4 && !landed; ++i) {
        step(1);
        landed = obj("Car")->get_component<VehicleController>()->wheels_on_ground() > 0;
        // Keeps the pitch of the last frame in the air, since the impact itself can tilt the car.
        if (!landed) last_pitch = pitch();
    }
    ASSERT_TRUE(landed);
    EXPECT_LT(std::abs(last_pitch), 8.0f) << "level before touching down";
    // One more frame lets the correction notice the wheels on the ground and reset. The length of
    // the flight then moves on to lastAirTime.
    step(1);
    EXPECT_FALSE(fixer()->fixingRot);
    EXPECT_FLOAT_EQ(fixer()->airTime, 0.0f);
    EXPECT_GT(fixer()->lastAirTime, 1.5f);
}

TEST_F(AntiRollTest, ATriggerAsksForTheCorrectionUnlessItRunsByItself) {
    // The box is centred on the car's starting point, so the trigger fires at once.
    const std::string trigger = R"({"name": "Fix", "position": [0, 30, -100], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]}, {"type": "FixRotationTrigger"}]})";
    ASSERT_TRUE(load_jump(false, trigger));
    // Three frames are 0.05 s, well under the 0.2 s of air time, so it is the trigger that asked
    // for the correction.
    step(3);
    EXPECT_TRUE(fixer()->fixingRot);

    restart_app();
    ASSERT_TRUE(load_jump(false));
    // A full second in the air is far past the limit, so only the switched-off automatic mode
    // keeps the car uncorrected.
    step_seconds(1.0);
    EXPECT_FALSE(fixer()->fixingRot);  // neither automatic nor asked

    restart_app();
    ASSERT_TRUE(load_jump(true, trigger));
    step(3);
    // With the automatic mode on, the log line is what tells that the trigger was reached;
    // fixingRot would not show who set it.
    EXPECT_TRUE(log_has("Fixing automatically"));
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// Moving platforms catch by layer number, so the player's cars must be on it whatever layer names an
// earlier scene of the same run gave out (Parking Jam names its own from 8 up).
TEST_F(ModesTest, ThePlayerCarTemplatesSitOnThePlatformLayer) {
    // The numbers are checked before GamePlay is loaded, so they cannot depend on what that scene
    // names.
    EXPECT_EQ(app().layer("Player"), MovingPlatform::kCarLayer);
    EXPECT_EQ(app().layer("vehicles"), MovingPlatform::kCarLayer + 1);
    ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
    const auto& players = obj("Players")->children();
    // A minimum count keeps the loop below from passing on an empty list.
    ASSERT_GE(players.size(), 8u);
    for (const auto& car : players) {
        EXPECT_EQ(car->layer, MovingPlatform::kCarLayer) << car->name;
        // Without a roller a RollTrigger only logs a message, so each car a player can choose must
        // carry one.
        EXPECT_NE(car->get_component<BarrelRoller>(), nullptr) << car->name;
        EXPECT_NE(car->get_component<EnforcedAntiRoll>(), nullptr) << car->name;
    }
}

}  // namespace
}  // namespace sy::test
