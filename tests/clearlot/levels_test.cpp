// Every shipped level can be won by a player who watches the traffic and taps the screen through the
// input, and is lost by one who holds the screen all the time.
#include "tests/clearlot/clearlot_support.hpp"

namespace sy::test {
namespace {

constexpr int kLevels = 24;

class ClearLotLevels : public ClearLotTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearLotLevels, TheBotWinsAndTheSaveNamesTheNextLevel) {
    const int number = GetParam();
    start_level(number);
    ASSERT_EQ(level_count(), kLevels);
    bot::LotBot player(app());
    const bool done = step_until([&] { return completed() || failed(); }, 120.0);
    ASSERT_TRUE(done && completed() && !failed()) << "level " << number << (failed() ? " failed" : " did not finish")
                                                  << " after " << player.presses() << " presses";
    EXPECT_EQ(player.presses(), static_cast<int>(level(number)->lotCars.size())) << "one press per car";
    EXPECT_EQ(SaveData::Instance().Coins, number * 100);
    EXPECT_EQ(lm->coinsRewardShown, std::to_string(number * 100));

    // What was written to SavedGame.json, read back by a new run.
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().ClearLotLevel, number == kLevels ? 1 : number + 1);
    EXPECT_EQ(SaveData::Instance().Coins, number * 100);
}

TEST_P(ClearLotLevels, HoldingTheScreenAllTheTimeCrashes) {
    const int number = GetParam();
    start_level(number);
    press();
    ASSERT_TRUE(step_until([&] { return failed() || completed(); }, 60.0));
    EXPECT_TRUE(failed()) << "level " << number << " is won by holding the screen";
    EXPECT_FALSE(completed());
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_EQ(SaveData::Instance().ClearLotLevel, number);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ClearLotLevels, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace sy::test
