// Every shipped level is won by its stored solution, played as swipes through the touch input: every
// vehicle leaves through the barrier (or the car-out car does), the complete panel shows, the level's
// coins are paid and the next level is stored in SavedGame.json.
#include <nlohmann/json.hpp>

#include "tests/parkingjam/parkingjam_support.hpp"

namespace sy::test {
namespace {

class ParkingJamLevels : public ParkingJamTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkingJamLevels, StoredSolutionClearsTheLot) {
    const int number = GetParam();
    const LevelData rec = record(number);
    ASSERT_FALSE(rec.solution.empty());
    start_level(number);
    if (HasFatalFailure()) return;
    const int coins_before = SaveData::Instance().Coins;
    ASSERT_EQ(level->totalVehicles, static_cast<int>(rec.vehiclePrefabIndexArr.size()));
    for (size_t k = 0; k < rec.solution.size(); ++k) {
        const LevelSwipe& s = rec.solution[k];
        ASSERT_LT(static_cast<size_t>(s.vehicle), vehicles.size());
        GameObject* v = vehicles[static_cast<size_t>(s.vehicle)].get();
        ASSERT_NE(v, nullptr) << "level " << number << " swipe " << k << ": vehicle " << s.vehicle << " is already gone";
        swipe(*v, s.swipe);
        ASSERT_TRUE(settle(vehicles[static_cast<size_t>(s.vehicle)])) << "level " << number << " swipe " << k;
        ASSERT_FALSE(sm->levelFailed) << "level " << number << " failed at swipe " << k;
    }
    ASSERT_TRUE(step_until([&] { return panel_shown("Canvas/CompletePanel"); }, 40.0))
        << "level " << number << ": " << level->vehiclesParked << " of " << level->totalVehicles << " parked out";
    step_seconds(3.0);
    EXPECT_EQ(SaveData::Instance().Coins, coins_before + 50 * static_cast<int>(rec.vehiclePrefabIndexArr.size()));
    const auto saved = nlohmann::json::parse(read_text(data_.file("SavedGame.json")));
    EXPECT_EQ(saved.dump().find("\"ParkingJamLevel\":" + std::to_string(number == 30 ? 1 : number + 1)) != std::string::npos,
              true)
        << saved.dump().substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ParkingJamLevels, ::testing::Range(1, 31));

}  // namespace
}  // namespace sy::test
