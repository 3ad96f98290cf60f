// The Draw Line screen really renders in a window (under Xvfb on CI): the first level with its sky,
// ground and tutorial hand, a line being drawn through the input timeline, and the pause panel over the
// driving car; and the small keyboard driving scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// Pixels inside a box (rows from the top) that pass a test.
int count(const PngImage& img, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += want(pixel(img, x, y)) ? 1 : 0;
    return n;
}

bool sky(Rgb p) { return p.b > p.r + 40 && p.b > p.g; }
bool soil(Rgb p) { return p.r > 120 && p.r > p.g + 25 && p.g > p.b; }
bool grass(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 60; }
bool white(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool skin(Rgb p) { return p.r > 235 && p.g > 195 && p.g < 230 && p.b > 160 && p.b < 200; }
bool ink(Rgb p) { return p.b > p.r + 50 && p.r < 90 && p.g < 110; }

TEST(DrawLineScreenshot, LevelOneShowsTheWorldTheHandTheLineAndThePausePanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    // Level 1's gap at the ground's height, screen y 290 from the bottom: a drag across it, then pause.
    nlohmann::json timeline = nlohmann::json::array();
    timeline.push_back({{"t", 1.0}, {"touch", "began"}, {"x", 458}, {"y", 290}});
    double t = 1.0;
    for (int x = 466; x <= 690; x += 8) timeline.push_back({{"t", t += 0.033}, {"touch", "moved"}, {"x", x}, {"y", 290}});
    timeline.push_back({{"t", t + 0.05}, {"touch", "ended"}, {"x", 690}, {"y", 290}});
    timeline.push_back({{"t", 3.0}, {"click", "Canvas/Hud/PauseButton"}});
    test::write_text(tmp.file("input.json"), timeline.dump());
    const std::string start = tmp.file("start.png"), drawing = tmp.file("drawing.png"), paused = tmp.file("paused.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene DrawLine --seconds 3.5 --input " +
                                         tmp.file("input.json") + " --screenshot 0.8:" + start + " --screenshot 1.7:" + drawing +
                                         " --screenshot 3.4:" + paused + " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    std::string err;
    PngImage a, b, c;
    ASSERT_TRUE(read_png(start, a, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(drawing, b, err)) << err;
    ASSERT_TRUE(read_png(paused, c, err)) << err;
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(a.height, 720);

    // Sky above, soil below the grass on both platforms, grass along their tops, spikes in the gap.
    EXPECT_TRUE(sky(pixel(a, 640, 250)));
    EXPECT_TRUE(sky(pixel(a, 1100, 300)));
    for (int x : {200, 1000}) {
        EXPECT_TRUE(soil(pixel(a, x, 600))) << x;
        EXPECT_GT(count(a, x - 20, 440, x + 20, 470, grass), 200) << x;
    }
    // The level's title in the top bar and the tutorial hand.
    EXPECT_GT(count(a, 540, 40, 740, 95, white), 400) << "no level text";
    EXPECT_GT(count(a, 0, 300, 1280, 720, skin), 2000) << "no tutorial hand";

    // While the finger is down the line shows across the gap, and the hand has gone.
    // (Measured away from the line's first point: on a loaded machine a long frame takes the first move
    // along with the press, so the line may start a little further right.)
    EXPECT_GT(count(b, 490, 420, 610, 440, ink), 300) << "no line being drawn";
    EXPECT_LT(count(b, 0, 300, 1280, 720, skin), 50);

    // Paused: the scene is dimmed behind the card with its buttons.
    const Rgb dimmed = pixel(c, 100, 250), bright = pixel(a, 100, 250);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (bright.r + bright.g + bright.b) / 2) << "not dimmed";
    EXPECT_GT(count(c, 400, 150, 880, 250, [](Rgb p) { return p.r > 240 && p.g > 240 && p.b > 225; }), 20000) << "no card";
    EXPECT_GT(count(c, 520, 175, 760, 225, [](Rgb p) { return p.r < 80 && p.g < 80 && p.b < 90; }), 800) << "no title";
    EXPECT_GT(count(c, 500, 275, 780, 340, [](Rgb p) { return p.g > p.r + 60 && p.g > p.b + 40; }), 8000) << "no Resume button";
}

}  // namespace
}  // namespace sy

namespace sy {
namespace {

TEST(DrawLineScreenshot, SmallCarSceneShowsSkyGroundCarAndHint) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    const std::string shot = tmp.file("car.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene Car2dGame --seconds 1.2 --screenshot 1.0:" + shot +
                                         " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(shot, img, err)) << err << "\n" << out;
    EXPECT_TRUE(sky(pixel(img, 640, 250)));
    EXPECT_TRUE(soil(pixel(img, 300, 600)));
    EXPECT_GT(count(img, 400, 125, 880, 170, white), 400) << "no hint";
    EXPECT_GT(count(img, 30, 30, 170, 90, white), 150) << "no way back";
    // The blue car on the left platform.
    EXPECT_GT(count(img, 60, 380, 220, 460, [](Rgb p) { return p.b > 150 && p.r < 90 && p.g > 90 && p.g < 190; }), 150) << "no car";
}

}  // namespace
}  // namespace sy
