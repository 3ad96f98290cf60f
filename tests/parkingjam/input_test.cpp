// The swipe rules on a real lot: 15 pixels make a swipe and 14 do not, one touch gives one command, a touch
// stops a driving vehicle, and the swipe direction maps onto the vehicle's axis.
#include <glm/common.hpp>

#include "tests/parkingjam/parkingjam_support.hpp"

namespace sy::test {
namespace {

class ParkingJamInput : public ParkingJamTest {};

TEST_F(ParkingJamInput, FifteenPixelsMakeASwipeAndFourteenDoNot) {
    start_level(1);
    if (HasFatalFailure()) return;
    GameObject* car = vehicles[0].get();  // faces +Z: right is forward
    MovementScript* m = car->get_component<MovementScript>();
    const glm::vec2 at = screen_of(*car);
    finger(TouchPhase::Began, at);
    step(1);
    finger(TouchPhase::Moved, at + glm::vec2(14, 0));
    step(2);
    EXPECT_FALSE(m->startMoving);
    finger(TouchPhase::Moved, at + glm::vec2(15, 0));
    step(1);
    EXPECT_TRUE(m->startMoving);
    EXPECT_TRUE(m->MoveForward);
    // Further movement of the same touch gives no second command.
    m->startMoving = false;
    m->MoveForward = false;
    finger(TouchPhase::Moved, at + glm::vec2(-60, 0));
    step(1);
    EXPECT_FALSE(m->startMoving);
    finger(TouchPhase::Ended, at + glm::vec2(-60, 0));
    step(1);
}

TEST_F(ParkingJamInput, SwipesMapOntoTheVehiclesAxis) {
    start_level(1);
    if (HasFatalFailure()) return;
    struct Case {
        const char* swipe;
        bool forward;
    };
    // Vehicle 0 faces +Z, vehicle 1 faces -Z, vehicle 2 faces -X.
    const std::vector<std::tuple<int, std::vector<Case>>> table = {
        {0, {{"up", true}, {"down", false}, {"right", true}, {"left", false}}},
        {1, {{"up", false}, {"right", true}, {"left", false}, {"down", true}}},
        {2, {{"up", true}, {"down", false}, {"right", false}, {"left", true}}}};
    for (const auto& [index, cases] : table) {
        GameObject* v = vehicles[static_cast<size_t>(index)].get();
        MovementScript* m = v->get_component<MovementScript>();
        const glm::vec3 home = v->local_position;
        for (const Case& c : cases) {
            const std::string d = c.swipe;
            const glm::vec2 dir = d == "up" ? glm::vec2(0, 1) : d == "down" ? glm::vec2(0, -1) : d == "left" ? glm::vec2(-1, 0) : glm::vec2(1, 0);
            const glm::vec2 at = screen_of(*v);
            finger(TouchPhase::Began, at);
            step(1);
            finger(TouchPhase::Moved, at + dir * 20.0f);
            step(1);
            EXPECT_TRUE(m->startMoving) << index << " " << d;
            EXPECT_EQ(m->MoveForward, c.forward) << index << " " << d;
            EXPECT_EQ(m->MoveBackward, !c.forward) << index << " " << d;
            finger(TouchPhase::Ended, at + dir * 20.0f);
            step(1);
            // A touch stops it where it is.
            finger(TouchPhase::Began, screen_of(*v));
            step(1);
            EXPECT_FALSE(m->startMoving) << index << " " << d;
            finger(TouchPhase::Ended, screen_of(*v));
            step(1);
            // Back home for the next case, as if it had never reached the lot edge.
            v->local_position = home;
            m->isWaiting = false;
            step(1);
        }
    }
}

TEST_F(ParkingJamInput, ADiagonalSwipeCountsAsVertical) {
    start_level(1);
    if (HasFatalFailure()) return;
    GameObject* car = vehicles[2].get();  // faces -X: up is forward, right is backward
    MovementScript* m = car->get_component<MovementScript>();
    // Whole pixels, so the two components of the drag are exactly equal.
    const glm::vec2 at = glm::round(screen_of(*car));
    finger(TouchPhase::Began, at);
    step(1);
    finger(TouchPhase::Moved, at + glm::vec2(20, 20));
    step(1);
    EXPECT_TRUE(m->startMoving);
    EXPECT_TRUE(m->MoveForward);
    EXPECT_TRUE(SwipeManager::gestures().swipeUp || !SwipeManager::gestures().swipeRight);
}

}  // namespace
}  // namespace sy::test
