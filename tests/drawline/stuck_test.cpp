// A car that stops getting anywhere after the line is down: the restart button pulses and a hint appears;
// the car is never stopped, and a car that keeps going never sees the hint.
#include "drawline/car_controller.hpp"
#include "drawline/stuck_hint.hpp"
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class StuckTest : public DrawLineTest {
protected:
    StuckHint& hint() { return *obj("GamePlay")->get_component<StuckHint>(); }
    bool hint_shown() { return obj("Canvas/StuckHint")->active_self(); }
};

TEST_F(StuckTest, ACarAgainstADrawnWallGetsTheRestartOffered) {
    start_level(1);
    // A wall with a foot in front of the car: it stands on the platform and the car drives into it.
    std::vector<glm::vec2> wall;
    for (float y = 3.0f; y > -1.75f; y -= 0.3f) wall.push_back({-8.2f, y});
    for (float x = -8.2f; x < -5.0f; x += 0.3f) wall.push_back({x, -1.75f});
    draw_world_line(wall);
    CarController* cc = obj("PlayerCar")->get_component<CarController>();
    ASSERT_TRUE(cc->forceInput) << "the car drives once the line is down";
    step_seconds(1.0);
    EXPECT_FALSE(hint_shown()) << "not while it is still getting somewhere";
    ASSERT_TRUE(step_until([this] { return hint_shown(); }, 10.0));
    EXPECT_TRUE(hint().stuck());
    EXPECT_TRUE(log_has("Car stuck: restart offered"));
    // The restart button pulses; the car is left alone.
    GameObject* restart = obj("Canvas/Hud/RestartButton");
    float biggest = 1.0f;
    for (int i = 0; i < 30; ++i) {
        step();
        biggest = std::max(biggest, restart->local_scale.x);
    }
    EXPECT_GT(biggest, 1.05f);
    EXPECT_TRUE(cc->forceInput);
    EXPECT_TRUE(obj("PlayerCar")->active_self());
    EXPECT_EQ(app().scenes().active_name(), "DrawLine");
    // The restart it offers works.
    ASSERT_TRUE(click("Canvas/Hud/RestartButton"));
    ASSERT_TRUE(step_until([this] { return app().scenes().loads_completed() >= 2; }, 5.0));
}

TEST_F(StuckTest, ACarThatKeepsGoingNeverSeesTheHint) {
    for (int level : {1, 7, 13}) {
        SCOPED_TRACE(level);
        start_level(level);
        draw_world_line(level_data(level)->referenceLine);
        bool shown = false;
        ASSERT_TRUE(step_until([&] {
            shown = shown || hint_shown();
            return completed();
        }, 30.0));
        EXPECT_FALSE(shown);
    }
}

}  // namespace
}  // namespace sy::test
