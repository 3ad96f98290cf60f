// A walker owns its crossing: a vehicle driven onto the painted line hits the walker wherever along the line
// the walker is, so the same swipe loses whenever it is made (the solver's rule, and what the player sees).
#include <glm/geometric.hpp>

#include "parkingjam/waypoints.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "tests/parkingjam/parkingjam_support.hpp"

namespace sy::test {
namespace {

class ParkingJamCrossing : public ParkingJamTest {
protected:
    struct Aim {
        GameObject* car = nullptr;
        std::string swipe;
        glm::vec3 meets{0.0f};   // where its lane meets the crossing
        GameObject* crossing = nullptr;
    };
    // A vehicle whose way ahead (or behind) reaches a walker's crossing before anything else.
    Aim vehicle_facing_a_crossing() {
        Physics3D& physics = app().system<Physics3D>();
        for (auto& h : vehicles) {
            GameObject* g = h.get();
            MovementScript* m = g ? g->get_component<MovementScript>() : nullptr;
            BoxCollider* box = g ? g->get_component<BoxCollider>() : nullptr;
            if (!m || !box) continue;
            for (const float sign : {1.0f, -1.0f}) {
                const glm::vec3 dir = g->forward() * sign;
                const glm::vec3 from = g->position() + dir * (box->size.z * 0.5f + 0.05f) + glm::vec3(0.0f, 0.3f, 0.0f);
                RaycastHit hit;
                if (!physics.raycast(from, dir, 30.0f, hit) || !hit.game_object || hit.game_object->name != "Crossing")
                    continue;
                const bool forward = sign > 0.0f;
                std::string s;
                if (m->along_z()) s = (m->forwardAlongPositiveZ == forward) ? "up" : "down";
                else s = (m->forwardAlongPositiveX == forward) ? "right" : "left";
                return {g, s, hit.point, hit.game_object};
            }
        }
        return {};
    }
};

TEST_F(ParkingJamCrossing, DrivingOntoACrossingLosesWhileItsWalkerIsFarAlongTheLine) {
    start_level(3);
    if (HasFatalFailure()) return;
    const Aim aim = vehicle_facing_a_crossing();
    ASSERT_NE(aim.car, nullptr) << "level 3 teaches the walker: some first swipe meets its crossing";
    GameObject* walker = aim.crossing->parent()->child(0);
    ASSERT_NE(walker->get_component<Waypoints>(), nullptr);
    // Wait until the walker is well away from where the car will cross its line.
    ASSERT_TRUE(step_until([&] {
        const glm::vec3 d = walker->position() - aim.meets;
        return glm::length(glm::vec2(d.x, d.z)) > 3.0f;
    }, 12.0)) << "the walker never walked away from the crossing point";
    MovementScript* m = aim.car->get_component<MovementScript>();
    swipe(*aim.car, aim.swipe);
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/FailPanel"); }, 4.0))
        << "a drive onto the crossing went through because the walker was elsewhere";
    EXPECT_TRUE(m->hasHitTheGranny);
    EXPECT_EQ(sm->lastWalker.get(), walker) << "the hit is the walker's, for its picture and its revive";
}

}  // namespace
}  // namespace sy::test
