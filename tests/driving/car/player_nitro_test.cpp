// The plain speed boost on a car: it holds the speed the car had plus the extra along the car's heading for
// its duration, a second boost moves the end, the particles stay shown, and the instant push is an impulse
// of mass times the amount.
#include <glm/geometric.hpp>

#include "driving/car/player_nitro.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

class PlayerNitroTest : public ModesTest {
protected:
    // A free-flying body facing +x (no ground, no gravity), so only the boost changes its speed.
    void SetUp() override {
        ModesTest::SetUp();
        ASSERT_TRUE(load_scene_json(R"({"objects": [
            {"name": "Car", "position": [0, 50, 0], "rotation": [0, 90, 0], "components": [
                {"type": "Rigidbody", "mass": 1000, "useGravity": false}, {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
                {"type": "PlayerNitro", "nitroParticles": ["Car/Flame"]}],
             "children": [{"name": "Flame", "active": false}]}]})"))
            << app().scenes().last_error();
        step(1);
        nitro = obj("Car")->get_component<PlayerNitro>();
        body = obj("Car")->get_component<Rigidbody>();
    }
    PlayerNitro* nitro = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(PlayerNitroTest, TheCarIsHeldAtItsSpeedPlusTheExtraUntilTheLastBoostEnds) {
    body->set_velocity({0, 0, 8});  // sideways to its heading: the boost turns the motion onto the heading
    step(1);
    nitro->ActivateNitro(1.0f, 5.0f);
    EXPECT_TRUE(log_has("Velocity Before 8"));
    EXPECT_TRUE(obj("Car/Flame")->active_self());
    step_seconds(0.5);
    EXPECT_NEAR(body->velocity().x, 13.0f, 0.05f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.05f);
    nitro->ActivateNitro(1.0f, 5.0f);  // at 13: holds 18 and ends 1 s from now, not 0.5 s
    step_seconds(0.7);
    EXPECT_TRUE(nitro->activated);
    EXPECT_NEAR(glm::length(body->velocity()), 18.0f, 0.05f);
    step_seconds(0.4);
    EXPECT_FALSE(nitro->activated);
    EXPECT_TRUE(obj("Car/Flame")->active_self());  // the particles are not hidden again
    body->set_velocity({3, 0, 0});
    step_seconds(0.2);
    EXPECT_NEAR(body->velocity().x, 3.0f, 0.05f);  // no longer held
}

TEST_F(PlayerNitroTest, TheInstantForceIsAnImpulseOfMassTimesTheAmountAlongTheHeading) {
    nitro->ApplyInstantForce(4.0f);
    step(2);
    EXPECT_NEAR(body->velocity().x, 4.0f, 0.05f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.05f);
    EXPECT_FALSE(nitro->activated);
}

}  // namespace
}  // namespace sy::test
