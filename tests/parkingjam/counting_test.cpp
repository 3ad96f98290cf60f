// What the lot counts on the way to a completion: the level is not complete while one vehicle is still in
// the lot, and a vehicle that touches the barrier arm more than once is counted, and paid for, once.
#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"
#include "tests/parkingjam/parkingjam_support.hpp"

namespace sy::test {
namespace {

class ParkingJamCounting : public ParkingJamTest {
protected:
    // Swipes vehicle `k` of the stored solution and waits until it has stopped, reached the road or gone.
    void play_swipe(const LevelData& rec, size_t k) {
        const LevelSwipe& s = rec.solution[k];
        GameObject* v = vehicles[static_cast<size_t>(s.vehicle)].get();
        ASSERT_NE(v, nullptr) << "swipe " << k << ": vehicle " << s.vehicle << " is already gone";
        swipe(*v, s.swipe);
        ASSERT_TRUE(settle(vehicles[static_cast<size_t>(s.vehicle)])) << "swipe " << k;
    }
    // Vehicles that have not passed the barrier yet.
    int vehicles_in_the_lot() {
        int n = 0;
        for (auto& h : vehicles)
            if (GameObject* g = h.get())
                if (MovementScript* m = g->get_component<MovementScript>(); m && !m->parkedOut) ++n;
        return n;
    }
    std::string counter() { return obj("Canvas/HUD/CountBar/Counter")->get_component<Text>()->text; }
};

class LastVehicleInTheLot : public ParkingJamCounting, public ::testing::WithParamInterface<int> {};

// Every vehicle but the last is out: the counter says so, and nothing of the completion has happened yet
// (no panel, no coins, the same level stored); the last one out completes the level.
TEST_P(LastVehicleInTheLot, TheLevelIsNotCompleteWhileAVehicleIsStillInTheLot) {
    const int number = GetParam();
    const LevelData rec = record(number);
    start_level(number);
    if (HasFatalFailure()) return;
    const int total = level->totalVehicles;
    ASSERT_EQ(static_cast<int>(rec.solution.size()), total);
    const int coins = SaveData::Instance().Coins;
    for (size_t k = 0; k + 1 < rec.solution.size(); ++k) {
        play_swipe(rec, k);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(step_until([&] { return level->vehiclesParked == total - 1; }, 40.0))
        << level->vehiclesParked << " of " << total << " out";
    step_seconds(4.0);
    EXPECT_EQ(vehicles_in_the_lot(), 1);
    EXPECT_EQ(counter(), std::to_string(total - 1) + "/" + std::to_string(total));
    EXPECT_FALSE(level->flag);
    EXPECT_FALSE(panel_shown("Canvas/CompletePanel"));
    EXPECT_TRUE(panel_shown("Canvas/HUD"));
    EXPECT_TRUE(sm->swipingEnabled);
    EXPECT_EQ(SaveData::Instance().Coins, coins);
    EXPECT_EQ(SaveData::Instance().ParkingJamLevel, number);

    play_swipe(rec, rec.solution.size() - 1);
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/CompletePanel"); }, 40.0));
    step_seconds(3.0);
    EXPECT_EQ(SaveData::Instance().Coins, coins + 50 * total);
    EXPECT_EQ(SaveData::Instance().ParkingJamLevel, number + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LastVehicleInTheLot, ::testing::Values(1, 4));

// The first vehicle out is driven through the barrier arm again and again, more often than the lot has
// vehicles: it stays one on the counter, the level goes on, and the completion pays the level once.
TEST_F(ParkingJamCounting, AVehicleIsCountedAndPaidOnceHoweverOftenItTouchesTheBarrier) {
    const LevelData rec = record(1);
    start_level(1);
    if (HasFatalFailure()) return;
    const int total = level->totalVehicles;
    const int coins = SaveData::Instance().Coins;
    GameObject* arm = app().find_with_tag("parking_arm");
    ASSERT_NE(arm, nullptr);
    play_swipe(rec, 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(step_until([&] { return level->vehiclesParked == 1; }, 20.0));
    Handle<GameObject> car = vehicles[static_cast<size_t>(rec.solution[0].vehicle)];
    ASSERT_NE(car.get(), nullptr);
    ASSERT_TRUE(car->get_component<MovementScript>()->parkedOut);
    // Taken off its route and moved out of the arm and back in, one physics step at a time.
    app().system<Tweens>().kill_tweens_of(*car);
    const glm::vec3 at_arm = arm->position();
    for (int touch = 0; touch <= total; ++touch) {
        car->set_position(at_arm + glm::vec3(0.0f, 0.0f, 12.0f));
        step(3);
        car->set_position(at_arm);
        step(3);
    }
    EXPECT_EQ(level->vehiclesParked, 1);
    EXPECT_EQ(counter(), "1/" + std::to_string(total));
    EXPECT_FALSE(level->flag);
    EXPECT_FALSE(panel_shown("Canvas/CompletePanel"));
    EXPECT_EQ(SaveData::Instance().Coins, coins);
    app().destroy(car.get());  // where its route would have ended
    step(2);

    for (size_t k = 1; k < rec.solution.size(); ++k) {
        play_swipe(rec, k);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/CompletePanel"); }, 40.0));
    step_seconds(3.0);
    EXPECT_EQ(level->vehiclesParked, total);
    EXPECT_EQ(SaveData::Instance().Coins, coins + 50 * total);
    EXPECT_NE(read_text(data_.file("SavedGame.json")).find("\"Coins\": " + std::to_string(coins + 50 * total)), std::string::npos);
}

}  // namespace
}  // namespace sy::test
