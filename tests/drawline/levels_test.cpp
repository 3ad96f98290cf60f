// Every shipped level can be won: its reference line, drawn through the input, brings the car to the
// finish in time; a tap alone never completes it.
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class DrawLineLevels : public DrawLineTest, public ::testing::WithParamInterface<int> {};

TEST_P(DrawLineLevels, ReferenceLineWinsAndATapDoesNot) {
    const int number = GetParam();
    start_level(number);
    DrawLineLevelData* data = level_data(number);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->referenceLine.size(), 2u);

    draw_world_line(data->referenceLine);
    ASSERT_TRUE(drawer->oneTimeDrawFlag) << "the line was not released";
    const bool won = step_until([&] { return completed() || failed(); }, data->timeLimit);
    GameObject* car = obj("PlayerCar");
    EXPECT_TRUE(won && completed() && !failed())
        << "level " << number << ": car at x " << (car ? car->position().x : 0) << " y " << (car ? car->position().y : 0)
        << (failed() ? " (failed)" : "");
    EXPECT_EQ(SaveData::Instance().DrawLineLevel, number == 30 ? 1 : number + 1);
}

TEST_P(DrawLineLevels, ATapNeverCompletes) {
    const int number = GetParam();
    start_level(number);
    finger(TouchPhase::Began, {640, 500});
    step(1);
    finger(TouchPhase::Ended, {640, 500});
    step(1);
    EXPECT_FALSE(drawer->oneTimeDrawFlag);
    EXPECT_FALSE(step_until([&] { return completed(); }, 6.0));
}

INSTANTIATE_TEST_SUITE_P(AllLevels, DrawLineLevels, ::testing::Range(1, 31));

}  // namespace
}  // namespace sy::test
