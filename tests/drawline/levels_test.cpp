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

// From level 4 on one straight line does not do: drawn from where the reference line starts to where it
// ends, it never brings the car to the finish.
TEST_P(DrawLineLevels, FromLevelFourAStraightLineFails) {
    const int number = GetParam();
    if (number < 4) GTEST_SKIP() << "levels 1-3 teach the straight line";
    start_level(number);
    DrawLineLevelData* data = level_data(number);
    ASSERT_NE(data, nullptr);
    const glm::vec2 a = data->referenceLine.front(), b = data->referenceLine.back();
    std::vector<glm::vec2> straight;
    const int steps = static_cast<int>(glm::length(b - a) / 0.25f) + 1;
    for (int k = 0; k <= steps; ++k) straight.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
    draw_world_line(straight);
    ASSERT_TRUE(drawer->oneTimeDrawFlag) << "the line was not released";
    EXPECT_FALSE(step_until([&] { return completed(); }, data->timeLimit + 2.0)) << "level " << number << " is won by a straight line";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, DrawLineLevels, ::testing::Range(1, 31));

}  // namespace
}  // namespace sy::test
