// Resizing the window while a level runs: the camera keeps the whole level, car to flag, in view at every
// shape, and a line drawn after the resize lands where the finger was.
#include "drawline/finish.hpp"
#include "platform/render/orthographic_fit.hpp"
#include "tests/drawline/drawline_support.hpp"

namespace sy::test {
namespace {

class DrawLineShapes : public DrawLineTest {};

TEST_F(DrawLineShapes, TheWholeLevelStaysInViewWhileTheWindowChangesShape) {
    start_level(1);
    GameObject* car = obj("PlayerCar");
    ASSERT_NE(car, nullptr);
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{2560, 1080}, std::pair{600, 1000}, std::pair{600, 700},
                               std::pair{1280, 720}, std::pair{3440, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        app().device().set_resolution(w, h, false);
        step(1);
        Camera* cam = Camera::main(app());
        ASSERT_NE(cam, nullptr);
        // clang 14 cannot capture structured bindings, so the lambda takes plain copies.
        const int sw = w, sh = h;
        auto on_screen = [&](glm::vec3 world) {
            const glm::vec3 p = cam->world_to_screen_point(world);
            return p.x >= 0 && p.x <= sw && p.y >= 0 && p.y <= sh;
        };
        // Both ends of the level's ground, the car and the finish flag's top.
        EXPECT_TRUE(on_screen({-14.0f, -2.0f, 0}));
        EXPECT_TRUE(on_screen({14.0f, -2.0f, 0}));
        EXPECT_TRUE(on_screen(car->position()));
        const auto flags = app().find_objects_of_type<Finish>();
        ASSERT_FALSE(flags.empty());
        EXPECT_TRUE(on_screen(flags.front()->game_object().position() + glm::vec3(0, 2.5f, 0)));
        // Never more than needed: the level's width or its height fills the screen.
        const float half_w = cam->orthographicSize * cam->aspect();
        EXPECT_TRUE(std::abs(half_w - 14.2f) < 0.01f || std::abs(cam->orthographicSize - 8.0f) < 0.01f);
    }
    // After all that, the reference line still wins: touches map to the world of the new view.
    app().device().set_resolution(800, 600, false);
    step(1);
    draw_world_line(level_data(1)->referenceLine);
    EXPECT_TRUE(step_until([this] { return completed(); }, 20.0));
}

TEST(OrthographicFitRule, ShowsTheRectangleWholeAndNoMore) {
    const glm::vec2 size{28.4f, 16.0f};
    for (const float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f, 0.6f, 1.0f}) {
        const float hh = OrthographicFit::half_height_for(size, aspect);
        EXPECT_GE(hh + 1e-4f, size.y / 2) << aspect;
        EXPECT_GE(hh * aspect + 1e-4f, size.x / 2) << aspect;
        EXPECT_TRUE(std::abs(hh - size.y / 2) < 1e-4f || std::abs(hh * aspect - size.x / 2) < 1e-4f) << aspect;
    }
}

}  // namespace
}  // namespace sy::test
