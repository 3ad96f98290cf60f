/*
 * Drives cars through simulated physics and checks where they end up and how fast they go, with
 * wide margins: the player's car from key presses, computer cars from a waypoint path. The tests
 * build their world from one shared JSON scene, into which load() splices further objects such as
 * paths and the cars written by rival(). After loading, a test steps the app for a fixed time or
 * until a condition holds within a time limit, then reads speed, position and driver state.
 * Progress along a path counts from its first point, so the distances tested follow from the
 * scene's coordinates.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics3d/rigidbody.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/vehicle/waypoint_path.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// EXTRA sits right after the last object, so the text put there must be empty or begin with a
// comma. The ground is 400 m square around the origin with its top at y 0, so a car at x 250 has
// nothing under it unless the test adds it.
const char* kTrack = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "tag": "Player", "position": [0, 1.0, 0], "components": [
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
        {"type": "VehicleController"}]},
    {"name": "Rig", "components": [{"type": "ChaseCamera", "target": "Car"}], "children": [{"name": "Cam"}]}
    EXTRA]})";

class VehicleTest : public AppTest {
protected:
    // Replaces the five-letter marker in a copy of the scene. With no argument the marker just
    // disappears and the JSON stays valid.
    bool load(const std::string& extra = "") {
        std::string doc = kTrack;
        doc.replace(doc.find("EXTRA"), 5, extra);
        return load_scene_json(doc);
    }
    // Looked up again on each call, so it finds the new car after restart_app() and a second load.
    // It needs a loaded scene, as the object is used without a check.
    VehicleController* car() { return obj("Car")->get_component<VehicleController>(); }
    // Other keys already down stay down, so holds combine, as when Up is pressed around
    // hold("Right").
    void hold(const std::string& key, double seconds) {
        app().input().key(key, true);
        // Keys stay held across frames; release at the end.
        step_seconds(seconds);
        app().input().key(key, false);
    }
};

TEST_F(VehicleTest, TheCarSettlesOnItsWheelsThenDrivesSteersAndBrakes) {
    ASSERT_TRUE(load()) << app().scenes().last_error();
    step_seconds(1.0);
    EXPECT_EQ(car()->wheels_on_ground(), 4);
    EXPECT_LT(car()->speed_kmh(), 1.0f);
    EXPECT_EQ(VehicleSettings::of(app()).active_player.get(), car());

    hold("Up", 4.0);
    EXPECT_GT(car()->speed_kmh(), 40.0f);
    EXPECT_GT(obj("Car")->position().z, 20.0f);
    EXPECT_NEAR(obj("Car")->position().x, 0.0f, 1.0f);

    const float x0 = obj("Car")->position().x;
    app().input().key("Up", true);
    hold("Right", 1.5);
    app().input().key("Up", false);
    EXPECT_GT(obj("Car")->position().x, x0 + 2.0f);  // right is +x seen from behind the car

    // A brake held to a standstill goes on into reverse, so the speed may have either sign by the
    // end of the four seconds; hence the absolute value.
    hold("Down", 4.0);
    EXPECT_LT(std::abs(car()->forward_speed()), 12.0f);
}

TEST_F(VehicleTest, HoldingTheBrakeAtAStandstillReversesUnlessSwitchedOff) {
    ASSERT_TRUE(load());
    step_seconds(1.0);
    hold("Down", 3.0);
    EXPECT_LT(car()->forward_speed(), -1.0f);
    EXPECT_EQ(car()->direction(), -1);
    step_seconds(3.0);

    // A new app keeps the first half's motion and gear out of the second. The setting is changed
    // after the load and before the first step.
    restart_app();
    ASSERT_TRUE(load());
    VehicleSettings::of(app()).auto_reverse = false;
    step_seconds(1.0);
    hold("Down", 3.0);
    EXPECT_GT(car()->forward_speed(), -0.5f);
}

TEST_F(VehicleTest, WithManualGearsTheGearButtonChoosesReverseAndTheThrottleDrivesInIt) {
    ASSERT_TRUE(load());
    VehicleSettings::of(app()).auto_reverse = false;
    step_seconds(1.0);
    // Press and release get a frame each, and one call makes one gear change: forward to reverse
    // the first time, back to forward the second.
    auto press_r = [this] {
        PendingInput down;
        down.kind = PendingInput::Kind::Key;
        down.text = "R";
        down.down = true;
        app().input().enqueue(down);
        step(1);
        down.down = false;
        app().input().enqueue(down);
        step(1);
    };
    press_r();
    EXPECT_EQ(car()->direction(), -1);
    // Up stays the throttle in reverse, so it drives the speed below zero, and Down then works
    // against that motion.
    hold("Up", 2.0);
    EXPECT_LT(car()->forward_speed(), -2.0f);
    hold("Down", 2.0);  // the brake stops it and never reverses by itself
    EXPECT_GT(car()->forward_speed(), -1.0f);
    step_seconds(1.0);
    press_r();
    EXPECT_EQ(car()->direction(), 1);
    hold("Up", 2.0);
    EXPECT_GT(car()->forward_speed(), 2.0f);
}

TEST_F(VehicleTest, NoControlOrNoEngineMeansNoDrive) {
    ASSERT_TRUE(load());
    step_seconds(1.0);
    car()->SetCanControl(false);
    hold("Up", 2.0);
    EXPECT_LT(car()->speed_kmh(), 2.0f);
    car()->SetCanControl(true);
    // Control is given back first, so this stage shows that a dead engine is enough by itself to
    // stop the drive.
    car()->KillEngine();
    hold("Up", 2.0);
    EXPECT_LT(car()->speed_kmh(), 2.0f);
    car()->StartEngine();
    app().input().virtual_button("Gas", true);
    step_seconds(2.0);
    EXPECT_GT(car()->speed_kmh(), 15.0f);
}

TEST_F(VehicleTest, AComputerDriverFollowsThePath) {
    ASSERT_TRUE(load(R"(,
        {"name": "Path", "components": [{"type": "WaypointPath"}], "children": [
            {"name": "W0", "position": [0, 0, 40]}, {"name": "W1", "position": [40, 0, 80]}, {"name": "W2", "position": [80, 0, 80]}]},
        {"name": "Rival", "position": [5, 1.0, 0], "components": [
            {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
            {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
            {"type": "VehicleController", "isPlayer": false}, {"type": "AIDriver", "targetSpeed": 60}]})"));
    auto* ai = obj("Rival")->get_component<AIDriver>();
    // W0 to W1 is 40 m in both x and z, so sqrt(1600 + 1600) = sqrt(3200), about 56.6 m, and W1 to
    // W2 adds 40 m. length_from(1) leaves out the first leg.
    EXPECT_NEAR(obj("Path")->get_component<WaypointPath>()->length(), std::sqrt(3200.0f) + 40.0f, 0.01f);
    EXPECT_NEAR(obj("Path")->get_component<WaypointPath>()->length_from(1), 40.0f, 0.01f);
    ASSERT_TRUE(step_until([ai] { return ai->finished(); }, 40.0));
    // The three waypoints have indices 0 to 2, so 3 is one past the last.
    EXPECT_EQ(ai->current_waypoint(), 3);
    EXPECT_NEAR(obj("Rival")->position().x, 80.0f, 10.0f);
    EXPECT_NEAR(obj("Rival")->position().z, 80.0f, 10.0f);
    EXPECT_EQ(VehicleSettings::of(app()).active_player.get(), car());  // a computer car never takes the player's place
}

// Two computer cars on a straight road 60 m to the side of the player: each keeps the lane it starts in,
// and the faster one swings out to pass the slower one ahead instead of running into it.
std::string rival(const std::string& name, float x, float z, float kmh, float y = 1.0f) {
    // Begins with a comma so that calls can be chained behind other objects in load()'s argument.
    // The name must be unique in the scene for obj() to tell the cars apart.
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + R"(], "components": [
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
        {"type": "VehicleController", "isPlayer": false}, {"type": "AIDriver", "targetSpeed": )" + std::to_string(kmh) + "}]}";
}

TEST_F(VehicleTest, ComputerCarsKeepTheirLanesAndAFasterOnePassesASlowerOne) {
    ASSERT_TRUE(load(R"(,
        {"name": "Path", "components": [{"type": "WaypointPath", "halfWidth": 7,
            "points": [[60, 0, -20], [60, 0, 20], [60, 0, 60], [60, 0, 100], [60, 0, 140], [60, 0, 180]]}]})" +
                     rival("Side", 63.0f, 0.0f, 60.0f) + rival("Slow", 60.0f, 20.0f, 30.0f) + rival("Fast", 60.0f, -10.0f, 90.0f)))
        << app().scenes().last_error();
    auto* side = obj("Side")->get_component<AIDriver>();
    auto* slow = obj("Slow")->get_component<AIDriver>();
    auto* fast = obj("Fast")->get_component<AIDriver>();
    float closest = 1e9f, side_drift = 0.0f;
    step_seconds(0.5);
    ASSERT_TRUE(step_until([&] {
        // Measured between the cars' centres. Their boxes are 1.8 m wide and 4 m long, so two cars
        // level with each other need more than 1.8 m.
        closest = std::min(closest, glm::length(obj("Fast")->position() - obj("Slow")->position()));
        // Side starts at x 63 beside a path at x 60, so its lane is 3. Drift counts only past 40 m
        // of progress, which is z 20 on a path that starts at z -20.
        if (side->progress() > 40.0f && !side->finished()) side_drift = std::max(side_drift, std::abs(side->lateral() - 3.0f));
        return fast->finished();
    }, 30.0));
    EXPECT_NEAR(side->lane, 3.0f, 0.2f);
    EXPECT_LT(side_drift, 1.0f);
    EXPECT_GT(fast->progress(), slow->progress() + 10.0f);
    EXPECT_GT(closest, 2.0f) << "the fast car touched the slow one";
    EXPECT_EQ(fast->recoveries() + slow->recoveries() + side->recoveries(), 0);
}

// A racing driver takes a bend on the racing line: out to the left before a right-hand bend, in to the right
// at its apex, and its planned speed eases while it is far ahead of the player, and rises when far behind.
TEST_F(VehicleTest, ARacingDriverTakesTheBendOnItsLineAndKeepsTheFieldTogether) {
    std::string arc;
    for (int k = 1; k < 8; ++k) {
        // Points on a quarter circle of radius 40 around x 100, z 60, turning from 180 degrees
        // towards 90 in steps of 11.25. For k = 1 the angle is 168.75, giving about x 60.8, z
        // 67.8. The two ends, (60, 60) and (100, 100), are written out in the path below, so k
        // runs only from 1 to 7.
        const float a = glm::radians(180.0f - 90.0f * static_cast<float>(k) / 8.0f);
        arc += ", [" + std::to_string(100.0f + 40.0f * std::cos(a)) + ", 0, " + std::to_string(60.0f + 40.0f * std::sin(a)) + "]";
    }
    std::string racer = rival("Racer", 60.0f, -90.0f, 90.0f);
    // 15 is the length of the matched key with its colon and space, so the speed after it is kept
    // and the new fields go in front.
    racer.replace(racer.find(R"("targetSpeed": )"), 15, R"("racingLine": 0.8, "laneFromStart": false, "targetSpeed": )");
    ASSERT_TRUE(load(R"(,
        {"name": "Path", "components": [{"type": "WaypointPath", "halfWidth": 7,
            "points": [[60, 0, -100], [60, 0, -60], [60, 0, -20], [60, 0, 20], [60, 0, 60])" + arc + R"(, [100, 0, 100], [140, 0, 100], [200, 0, 100], [260, 0, 100]]}]})" + racer))
        << app().scenes().last_error();
    auto* ai = obj("Racer")->get_component<AIDriver>();
    // The straight runs from z -100 to z 60, so the bend begins at 160 m. The quarter circle is
    // about 62.8 m long, which puts its middle near 191.4 m.
    const float bend = 160.0f, apex = bend + 0.5f * 40.0f * glm::radians(90.0f);
    step(2);
    EXPECT_LT(ai->racing_offset(bend - 25.0f), -1.0f) << "out to the left before the bend";
    EXPECT_GT(ai->racing_offset(apex), 2.0f) << "in to the right at its apex";
    float before = 0.0f, at_apex = 0.0f;
    ASSERT_TRUE(step_until([&] {
        // Overwritten on each step, so it ends as the last offset before 120 m, while the car is
        // still on the straight. Negative is left of the path, positive right.
        if (ai->progress() < bend - 40.0f) before = ai->lateral();
        if (std::abs(ai->progress() - apex) < 3.0f) at_apex = ai->lateral();
        return ai->progress() > bend + 80.0f;
    }, 30.0));
    EXPECT_LT(before, -1.0f);
    EXPECT_GT(at_apex, 1.0f);
    EXPECT_EQ(ai->recoveries(), 0);

    // The catch-up: the player's car stands at the start, far behind.
    step_seconds(0.2);
    // Taken before catch_up is set, as the baseline for both comparisons below.
    const float cruise = ai->planned_speed();
    ai->catch_up = 0.1f;
    step(2);
    EXPECT_NEAR(ai->planned_speed(), cruise * 0.75f, 0.5f) << "it waits for the player a little";
    // Past the bend the road runs along +x, so 150 m on x is 150 m ahead of the racer.
    obj("Car")->set_position(obj("Racer")->position() + glm::vec3(150.0f, 0.0f, 0.0f));  // now far ahead of it
    step(2);
    EXPECT_GT(ai->planned_speed(), cruise * 1.05f) << "it pushes to catch the player";
}

// A car that drops into a gap in the road is put back where there is road under it, not over the void.
TEST_F(VehicleTest, AComputerCarIsNeverPutBackOverAVoid) {
    // The slabs reach from z -120 to 0 and from z 20 to 140, and the path crosses the gap between
    // them, with a point at z 5 that has no road under it.
    ASSERT_TRUE(load(R"(,
        {"name": "Before", "position": [250, -0.5, -60], "components": [{"type": "BoxCollider", "size": [20, 1, 120]}]},
        {"name": "After", "position": [250, -0.5, 80], "components": [{"type": "BoxCollider", "size": [20, 1, 120]}]},
        {"name": "Path", "components": [{"type": "WaypointPath", "halfWidth": 6,
            "points": [[250, 0, -110], [250, 0, -60], [250, 0, -10], [250, 0, 5], [250, 0, 20], [250, 0, 70], [250, 0, 130]]}]})" +
                     rival("Rival", 250.0f, -100.0f, 50.0f)))
        << app().scenes().last_error();
    auto* ai = obj("Rival")->get_component<AIDriver>();
    // Stops at the first recovery, so the position read next is where the car was put back, before
    // it can drive into the gap again.
    ASSERT_TRUE(step_until([&] { return ai->recoveries() >= 1; }, 30.0)) << "at " << ai->progress() << " m";
    GameObject* car = obj("Rival");
    EXPECT_LT(car->position().z, 0.0f) << "put back over the gap, between z 0 and 20";
    EXPECT_GT(car->position().y, 0.3f);
}

// A computer car left on its roof, or driven far off the road, is put back on the path in its lane and
// drives on; one that reaches a bend slows for it in time.
TEST_F(VehicleTest, AComputerCarPutsItselfBackOnThePathAndBrakesForABend) {
    ASSERT_TRUE(load(R"(,
        {"name": "Path", "components": [{"type": "WaypointPath", "halfWidth": 6,
            "points": [[60, 0, -150], [60, 0, -110], [60, 0, -70], [60, 0, -30], [60, 0, 10], [60, 0, 50], [60, 0, 62], [72, 0, 74],
                       [84, 0, 74], [140, 0, 74]]}]})" +
                     rival("Rival", 60.0f, -140.0f, 110.0f)))
        << app().scenes().last_error();
    auto* ai = obj("Rival")->get_component<AIDriver>();
    ASSERT_TRUE(step_until([&] { return ai->progress() > 50.0f; }, 20.0));
    GameObject* car = obj("Rival");
    // Lifted first, so that the turned car does not start inside the ground.
    car->set_position(car->position() + glm::vec3(0, 2, 0));
    // The car is heading along +z, so half a turn around the world's z axis rolls it over and
    // keeps its heading.
    car->set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) * car->rotation());  // on its roof
    ASSERT_TRUE(step_until([&] { return ai->recoveries() == 1; }, 5.0));
    EXPECT_TRUE(log_has("Rival: upside down, put back on the path"));
    EXPECT_GT(car->up().y, 0.95f);
    EXPECT_NEAR(ai->lateral(), 0.0f, 0.5f);
    // It drives on and takes the bend (two 45-degree turns 12 m apart) slower than its straight.
    float fastest = 0.0f, in_bend = 1e9f;
    ASSERT_TRUE(step_until([&] {
        const float v = car->get_component<VehicleController>()->forward_speed();
        // The path turns at 212 m and again at about 229 m. The top speed is taken before 190 m,
        // on the straight, and the lowest between 205 and 235 m, which takes in both turns.
        if (ai->progress() < 190.0f) fastest = std::max(fastest, v);
        if (ai->progress() > 205.0f && ai->progress() < 235.0f) in_bend = std::min(in_bend, v);
        return ai->finished();
    }, 30.0)) << "at " << ai->progress() << " m, " << ai->recoveries() << " recoveries, " << fastest << " " << in_bend;
    EXPECT_GT(fastest, 18.0f);
    EXPECT_LT(in_bend, fastest - 4.0f);
    // Still one: the bend was driven without a second rescue.
    EXPECT_EQ(ai->recoveries(), 1);
}

TEST_F(VehicleTest, TheChaseCameraStaysBehindTheCarAndStopsWhenItLosesTheTarget) {
    ASSERT_TRUE(load());
    step_seconds(1.0);
    hold("Up", 3.0);
    const glm::vec3 car_pos = obj("Car")->position();
    const glm::vec3 rig = obj("Rig")->position();
    EXPECT_LT(rig.z, car_pos.z - 3.0f);
    EXPECT_GT(rig.y, car_pos.y + 1.0f);
    // A dot product of 0.95 allows the view to be about 18 degrees off the line to the car.
    EXPECT_GT(glm::dot(obj("Rig")->forward(), glm::normalize(car_pos - rig)), 0.95f);
    obj("Rig")->get_component<ChaseCamera>()->RemoveTarget();
    const glm::vec3 stay = obj("Rig")->position();
    app().input().key("Up", true);
    step_seconds(1.0);
    // Compared exactly: without a target the rig must not move at all, even as the car drives off.
    EXPECT_EQ(obj("Rig")->position(), stay);
}

// A computer car at full speed on a path that ends at the edge of a deck (a race's finish area) brakes in
// time and comes to rest at the end, instead of running on off the edge.
TEST_F(VehicleTest, AComputerCarStopsAtTheEndOfItsPath) {
    // The deck's top is at y 20 and its far edge at z 220, while the path ends at z 208, leaving
    // 12 m to spare. The rival therefore starts at y 21 instead of the default 1.
    ASSERT_TRUE(load(R"(,
        {"name": "Deck", "position": [60, 19.5, 100], "components": [{"type": "BoxCollider", "size": [14, 1, 240]}]},
        {"name": "Path", "components": [{"type": "WaypointPath", "halfWidth": 6,
            "points": [[60, 20, -10], [60, 20, 40], [60, 20, 90], [60, 20, 140], [60, 20, 190], [60, 20, 208]]}]})" +
                     rival("Rival", 60.0f, -5.0f, 110.0f, 21.0f)))
        << app().scenes().last_error();
    auto* ai = obj("Rival")->get_component<AIDriver>();
    GameObject* car = obj("Rival");
    float fastest = 0.0f;
    ASSERT_TRUE(step_until([&] {
        fastest = std::max(fastest, car->get_component<VehicleController>()->forward_speed());
        return ai->finished();
    }, 40.0));
    EXPECT_GT(fastest, 20.0f) << "it drove the straight at speed";
    // finished() may come while the car is still rolling, so it gets four more seconds to come to
    // rest.
    step_seconds(4.0);
    EXPECT_LT(std::abs(car->get_component<VehicleController>()->forward_speed()), 0.5f);
    EXPECT_GT(car->position().y, 19.5f) << "it ran off the end of the deck";
    EXPECT_LT(car->position().z, 220.0f);
}

}  // namespace
}  // namespace sy::test
