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

// A traffic car drives on along its road from where it stands, never back to a road point behind it.
TEST_P(ClearLotLevels, TrafficStartsHeadingOnAlongItsRoad) {
    const int number = GetParam();
    start_level(number);
    struct Start {
        Vehicle* car;
        glm::vec3 position, forward;
    };
    std::vector<Start> starts;
    for (Vehicle* v : traffic()) {
        if (!v->game_object().active_in_hierarchy()) continue;
        starts.push_back({v, v->game_object().position(), v->game_object().forward()});
        const auto& road = lm->vehicleWaypoints;
        ASSERT_TRUE(v->current >= 0 && v->current < static_cast<int>(road.size()));
        const glm::vec3 to_goal = road[static_cast<size_t>(v->current)]->position() - v->game_object().position();
        EXPECT_GT(glm::dot(to_goal, v->game_object().forward()), 0.0f)
            << "level " << number << ": " << v->game_object().name << " makes for road point " << v->current << " behind it";
    }
    ASSERT_FALSE(starts.empty());
    step_seconds(0.3);
    for (const Start& s : starts)
        EXPECT_GT(glm::dot(s.car->game_object().position() - s.position, s.forward), 0.5f)
            << "level " << number << ": " << s.car->game_object().name << " does not drive forwards";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ClearLotLevels, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace sy::test
