// The Draw Line level flow: tutorial hand, rewards and save, the last level, the second car, pause and
// resume while drawing, failing, and the drawing rules.
#include <filesystem>

#include "core/vela_save_load.hpp"
#include "drawline/car_control.hpp"
#include "drawline/car_controller.hpp"
#include "drawline/drawline_failed.hpp"
#include "drawline/finish.hpp"
#include "drawline/line.hpp"
#include "drawline/manager_game.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics2d/circle_collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/render/particle_system.hpp"
#include "ads/interstitial_rewarded_work.hpp"
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class DrawLineFlow : public DrawLineTest {
protected:
    void win_level(int number) {
        start_level(number);
        draw_world_line(level_data(number)->referenceLine);
        ASSERT_TRUE(step_until([&] { return completed(); }, 14.0)) << "level " << number;
        step_seconds(0.8);  // the save after 0.1 s and the win sound after 0.5 s real time
    }
    CarController* car() { return obj("PlayerCar")->get_component<CarController>(); }
    Line* line_under_drawer() {
        GameObject* d = obj("LinesDrawer");
        return d->child_count() ? d->child(d->child_count() - 1)->get_component<Line>() : nullptr;
    }
};

TEST_F(DrawLineFlow, FirstLevelShowsTheHandUntilTheFirstTouch) {
    enable_analytics();
    start_level(1);
    EXPECT_TRUE(obj("Canvas/HandPointer")->active_self());
    EXPECT_TRUE(obj("Levels/Level 1")->active_self());
    EXPECT_FALSE(obj("Levels/Level 2")->active_self());
    EXPECT_FALSE(obj("Canvas/Loading")->active_self());
    EXPECT_EQ(gp->levelTextShown, "Level 1");
    step_seconds(0.7);  // delivered 0.6 s after it is logged
    EXPECT_TRUE(analytics_has("drawline_mode_level_started1"));
    finger(TouchPhase::Began, {300, 500});
    step(1);
    EXPECT_FALSE(obj("Canvas/HandPointer")->active_self());

    restart_app();
    start_level(2);
    EXPECT_FALSE(obj("Canvas/HandPointer")->active_self());
}

TEST_F(DrawLineFlow, CompletingPaysTheLevelAndSavesTheNextOne) {
    enable_analytics();
    win_level(10);
    EXPECT_EQ(gp->levelReward, 1000);
    EXPECT_EQ(gp->coinsTextShown, "1000");
    EXPECT_EQ(SaveData::Instance().Coins, 1000);
    EXPECT_FALSE(obj("PlayerCar")->active_self());
    EXPECT_TRUE(analytics_has("drawLine_mode_level_complete10"));
    // The rewarded interstitial pays the reward once more.
    gp->RewardedInterReward();
    EXPECT_EQ(SaveData::Instance().Coins, 2000);
    EXPECT_EQ(gp->coinsTextShown, "2000");

    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().DrawLineLevel, 11);
    EXPECT_EQ(SaveData::Instance().Coins, 2000);
}

TEST_F(DrawLineFlow, LastLevelStartsOverAtTheFirst) {
    win_level(30);
    EXPECT_EQ(SaveData::Instance().DrawLineLevel, 1);
    EXPECT_EQ(SaveData::Instance().Coins, 3000);
    // Next reloads the scene, which plays level 1 again.
    gp->Next();
    step_seconds(0.5);
    ASSERT_TRUE(step_until([&] { return obj("Levels/Level 1") && obj("Levels/Level 1")->active_self(); }, 3.0));
    EXPECT_EQ(GameManager::Instance().currentDrawLineLevel, 0);
}

TEST_F(DrawLineFlow, LevelTwentyNineStartsTheSecondCarToo) {
    start_level(29);
    GameObject* second = obj("ExternalCar");
    ASSERT_TRUE(second->active_self());
    auto* second_car = second->get_component<CarController>();
    EXPECT_FALSE(second_car->forceInput);
    draw_world_line(level_data(29)->referenceLine);
    EXPECT_TRUE(car()->forceInput);
    EXPECT_TRUE(second_car->forceInput);

    restart_app();
    start_level(28);
    EXPECT_FALSE(obj("ExternalCar")->active_self());
}

TEST_F(DrawLineFlow, PausingWhileDrawingLeavesThatLineFixed) {
    start_level(1);
    const auto& ref = level_data(1)->referenceLine;
    std::vector<glm::vec2> half(ref.begin(), ref.begin() + static_cast<long>(ref.size() / 2));
    draw_world_line(half, 2, /*release=*/false);
    Line* first = line_under_drawer();
    ASSERT_NE(first, nullptr);
    const int first_points = first->pointsCount;
    EXPECT_GE(first_points, 5);

    gp->Pause();
    EXPECT_TRUE(obj("Canvas/PausePanel")->active_self());
    EXPECT_EQ(app().time().time_scale, 0.0f);
    EXPECT_FALSE(drawer->currentLine);
    // The finger lifts during the pause: nothing is released.
    finger(TouchPhase::Ended, to_screen(half.back()));
    step(3);
    gp->Resume();
    EXPECT_EQ(app().time().time_scale, 1.0f);
    EXPECT_FALSE(obj("Canvas/PausePanel")->active_self());
    step_seconds(1.0);
    EXPECT_FALSE(drawer->oneTimeDrawFlag);
    EXPECT_FALSE(car()->forceInput);
    Rigidbody2D* first_body = first->rigidBody.get();
    ASSERT_NE(first_body, nullptr);
    EXPECT_TRUE(first_body->is_kinematic());
    EXPECT_EQ(first->pointsCount, first_points);

    // A new touch draws a new line, and only its release starts the car.
    std::vector<glm::vec2> low;
    for (float x = -12.0f; x <= -6.0f; x += 0.25f) low.push_back({x, 3.0f});
    draw_world_line(low);
    EXPECT_TRUE(drawer->oneTimeDrawFlag);
    EXPECT_TRUE(car()->forceInput);
    Line* second = line_under_drawer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    Rigidbody2D* second_body = second->rigidBody.get();
    ASSERT_NE(second_body, nullptr);
    EXPECT_FALSE(second_body->is_kinematic());
    EXPECT_TRUE(first_body->is_kinematic());
}

TEST_F(DrawLineFlow, DrivingIntoAGapFails) {
    enable_analytics();
    start_level(1);
    // A short line on the platform behind the car: it starts the car and bridges nothing.
    std::vector<glm::vec2> stub;
    for (float x = -13.5f; x <= -12.5f; x += 0.25f) stub.push_back({x, 2.0f});
    draw_world_line(stub);
    ASSERT_TRUE(step_until([&] { return failed(); }, 10.0));
    EXPECT_FALSE(completed());
    EXPECT_FALSE(obj("PlayerCar")->active_self());
    step_seconds(0.7);
    EXPECT_TRUE(analytics_has("drawLine_mode_level_failed1"));
    EXPECT_EQ(SaveData::Instance().DrawLineLevel, 1);
}

TEST_F(DrawLineFlow, PointsInsideProtectedAreasAreRefused) {
    start_level(16);  // a no-draw area fills the space under the gap
    GameObject* area = obj("Levels/Level 16/NoDraw0");
    ASSERT_NE(area, nullptr);
    const glm::vec3 c = area->position();
    // A vertical stroke from above the gap down through the area.
    std::vector<glm::vec2> stroke;
    for (float y = 2.0f; y >= -9.0f; y -= 0.25f) stroke.push_back({c.x, y});
    draw_world_line(stroke);
    Line* line = line_under_drawer();
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->pointsCount, 2);
    for (const auto& p : line->points) EXPECT_FALSE(p.y < -5.0f && p.y > -8.0f) << "a point at y " << p.y;
    EXPECT_EQ(line->game_object().layer, app().layer("DontDrawLine"));
}

TEST_F(DrawLineFlow, TapLeavesNothingAndALongDragReleasesItselfAt501Points) {
    start_level(2);
    finger(TouchPhase::Began, {600, 600});
    step(1);
    finger(TouchPhase::Ended, {600, 600});
    step(1);
    EXPECT_FALSE(drawer->currentLine);
    EXPECT_FALSE(drawer->oneTimeDrawFlag);
    step(1);
    EXPECT_EQ(obj("LinesDrawer")->child_count(), 0);

    // Zigzag above the level, clear of the buttons at the top, until the limit.
    std::vector<glm::vec2> zig;
    for (int i = 0; i < 700; ++i) zig.push_back({-10.0f + 0.25f * static_cast<float>(i % 80), 1.5f + (i / 80 % 2 ? 0.5f : 2.0f)});
    draw_world_line(zig, 1, /*release=*/false);  // the input keeps one position per frame
    EXPECT_TRUE(drawer->oneTimeDrawFlag);
    EXPECT_TRUE(car()->forceInput);
    Line* line = line_under_drawer();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pointsCount, 501);
    EXPECT_EQ(static_cast<int>(line->game_object().get_components<CircleCollider2D>().size()), 501);
}

TEST_F(DrawLineFlow, CarCapsSpeedAndSettlesItsPitch) {
    start_level(1);
    draw_world_line(level_data(1)->referenceLine);
    CarController* c = car();
    AudioSource* engine = obj("PlayerCar")->get_component<AudioSource>();
    ASSERT_NE(engine, nullptr);
    step_seconds(0.5);
    EXPECT_TRUE(c->isGrounded);
    EXPECT_LT(c->motorBack.motorSpeed, -100.0f);  // driving forward
    EXPECT_NEAR(engine->pitch, c->minP, 0.05f);   // no gas input: the pitch stays low
    c->speed = 20.0f;
    c->fixed_update();
    EXPECT_EQ(c->motorPower, 0.0f);
    c->speed = 3.0f;
    c->fixed_update();
    EXPECT_EQ(c->motorPower, 1400.0f);
    EXPECT_TRUE(c->em);
    auto* dust = obj("PlayerCar/Dust")->get_component<ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->emissionEnabled);
    c->speed = 6.0f;
    c->fixed_update();
    EXPECT_FALSE(c->em);
    EXPECT_FALSE(dust->emissionEnabled);
    EXPECT_TRUE(dust->game_object().active_self()) << "the puffs already out fade away";
    // In the air the motor keeps its speed.
    c->isGrounded = false;
    const float motor = c->motorBack.motorSpeed;
    c->fixed_update();
    EXPECT_EQ(c->motorBack.motorSpeed, motor);
    EXPECT_TRUE(engine->is_playing());
    EXPECT_EQ(engine->clip, "engine_loop.wav");
}

TEST_F(DrawLineFlow, KeyboardCarReachesTheFlagInTheSmallScene) {
    ASSERT_TRUE(load_scene("Car2dGame")) << app().scenes().last_error();
    app().frame_start_hooks().push_back([this] {
        if (app().time().frame_count == 5) app().input().key("D", true);
    });
    auto* manager = app().find_object_of_type<ManagerGame>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->completed);
    ASSERT_TRUE(step_until([&] { return manager->completed; }, 20.0));
    EXPECT_GT(obj("Car")->position().x, 9.0f);
    EXPECT_TRUE(obj("Canvas/Complete")->active_self());
    EXPECT_TRUE(obj("Car")->get_component<CarControl>()->finishController);
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// The screen's buttons reach the controller (its object also has an audio source with a "Pause" of its
// own), and a finger lifted over a button does not release the line.
TEST_F(DrawLineFlow, ButtonsPauseResumeAndAReleaseOverAButtonKeepsDrawing) {
    start_level(2);
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    step(1);
    EXPECT_TRUE(gp->isPaused);
    EXPECT_EQ(app().time().time_scale, 0.0f);
    EXPECT_TRUE(obj("Canvas/PausePanel")->active_self());
    ASSERT_TRUE(click("Canvas/PausePanel/Card/Resume"));
    step(1);
    EXPECT_FALSE(gp->isPaused);
    EXPECT_EQ(app().time().time_scale, 1.0f);
    EXPECT_FALSE(obj("Canvas/PausePanel")->active_self());

    std::vector<glm::vec2> pts;
    for (float x = -6.0f; x <= -3.0f; x += 0.25f) pts.push_back({x, 1.0f});
    draw_world_line(pts, 2, /*release=*/false);
    ASSERT_TRUE(drawer->currentLine);
    // Slide onto the pause button (top left) and lift the finger there.
    const glm::vec2 over_button = {67.0f, static_cast<float>(app().device().screen_height()) - 67.0f};
    finger(TouchPhase::Moved, over_button);
    step(1);
    finger(TouchPhase::Ended, over_button);
    step(1);
    EXPECT_FALSE(drawer->oneTimeDrawFlag) << "released over a button";
    EXPECT_FALSE(car()->forceInput);
}

TEST_F(DrawLineFlow, CompleteScreenCarriesTheOfferAndItsNextButtonPlaysTheNextLevel) {
    win_level(3);
    GameObject* panel = obj("Canvas/CompletePanel");
    ASSERT_NE(panel->get_component<InterstitialRewardedWork>(), nullptr);
    ASSERT_TRUE(click("Canvas/CompletePanel/Card/Next"));
    ASSERT_TRUE(step_until([&] { return app().find_object_of_type<Drawline_GamePlay>() != gp; }, 3.0));
    step_seconds(0.4);
    gp = app().find_object_of_type<Drawline_GamePlay>();
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(gp->currentLevel, 3);
    EXPECT_TRUE(obj("Levels/Level 4")->active_self());
    EXPECT_EQ(gp->levelTextShown, "Level 4");
}

// One outcome per attempt: a car that reaches the flag and then drops into a fail zone has won, and one
// that fails and is then carried onto the flag has lost; either way one card, one reward at most.
TEST_F(DrawLineFlow, TheFirstOfFinishAndFailureIsTheOnlyOutcome) {
    for (const bool finish_first : {true, false}) {
        SCOPED_TRACE(finish_first ? "finish, then a fall" : "a fall, then the finish");
        restart_app();
        std::filesystem::remove(data_.file("analytics.jsonl"));
        enable_analytics();
        start_level(1);
        const auto zones = app().find_objects_of_type<DrawLineFailed>();
        ASSERT_FALSE(zones.empty());
        GameObject* flag = &app().find_object_of_type<Finish>()->game_object();
        GameObject* car = obj("PlayerCar");
        draw_world_line(level_data(1)->referenceLine);
        if (finish_first) {
            ASSERT_TRUE(step_until([&] { return app().find_object_of_type<Finish>()->flag; }, 14.0));
            car->set_position(zones.front()->game_object().position());
        } else {
            step_seconds(0.5);
            car->set_position(zones.front()->game_object().position());
            step(2);
            car->set_position(flag->position());
        }
        step_seconds(3.0);
        EXPECT_EQ(completed(), finish_first);
        EXPECT_EQ(failed(), !finish_first);
        EXPECT_EQ(SaveData::Instance().Coins, finish_first ? 100 : 0);
        EXPECT_EQ(SaveData::Instance().DrawLineLevel, finish_first ? 2 : 1);
        EXPECT_EQ(analytics_has("drawLine_mode_level_complete1"), finish_first);
        EXPECT_EQ(analytics_has("drawLine_mode_level_failed1"), !finish_first);
    }
}

}  // namespace
}  // namespace sy::test
