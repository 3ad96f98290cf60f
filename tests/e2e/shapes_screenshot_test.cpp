// The screens in real windows of four shapes (4:3, 16:9, 21:9 and portrait): Draw Line shows its whole
// level, car to flag, and its HUD; the hub on a first visit shows its welcome card whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{800, 600}, {1280, 720}, {2560, 1080}, {600, 1000}};

int count(const PngImage& img, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& want) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += want(pixel(img, x, y)) ? 1 : 0;
    return n;
}

bool grass(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 60; }
bool red(Rgb p) { return p.r > 190 && p.g < 110 && p.b < 110; }
bool white(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }

class ShapesScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    // A first visit each time: a fresh data folder per shape.
    PngImage shot(const std::string& scene, Shape s, double t) {
        const std::string file = tmp_.file(scene + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
        std::string out;
        const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene " + scene + " --window " + std::to_string(s.w) +
                                             "x" + std::to_string(s.h) + " --data-dir " + tmp_.file("data" + std::to_string(s.w)) + " --seconds " +
                                             std::to_string(t + 0.2) + " --screenshot " + std::to_string(t) + ":" + file,
                                         out);
        EXPECT_EQ(rc, 0) << out;
        PngImage img;
        std::string err;
        EXPECT_TRUE(read_png(file, img, err)) << err << "\n" << out;
        return img;
    }
    test::TempDir tmp_;
};

TEST_F(ShapesScreenshot, DrawLineShowsTheWholeLevelAtEveryShape) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const PngImage img = shot("DrawLine", s, 1.0);
        ASSERT_EQ(img.width, s.w);
        ASSERT_EQ(img.height, s.h);
        // Grass runs along the level's tops from its left end to its right end: some in the outer tenth of
        // the width on each side (or, on a wider screen, within the level's own span of 28 of 16 units).
        const int span = std::min(s.w, static_cast<int>(s.h * 28.4 / 16.0));
        const int left = (s.w - span) / 2, right = left + span;
        EXPECT_GT(count(img, left, 0, left + span / 10, s.h, grass), 40) << "the level's left end is cut";
        EXPECT_GT(count(img, right - span / 10, 0, right, s.h, grass), 40) << "the level's right end is cut";
        // The red car near the left end and the red flag near the right.
        EXPECT_GT(count(img, left, 0, left + span / 4, s.h, red), 30) << "no car";
        EXPECT_GT(count(img, right - span / 4, 0, right, s.h, red), 30) << "no flag";
        // The white pause and restart buttons in the top-left corner.
        EXPECT_GT(count(img, 0, 0, s.w / 3, s.h / 6, white), 300) << "no HUD buttons";
    }
}

TEST_F(ShapesScreenshot, HubShowsItsWelcomeCardWholeAtEveryShape) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const PngImage img = shot("MainMenu", s, 1.5);
        ASSERT_EQ(img.width, s.w);
        // The cream card and its green header and claim button, well inside the screen.
        auto cream = [](Rgb p) { return p.r > 240 && p.g > 235 && p.b > 220; };
        auto green = [](Rgb p) { return p.g > 160 && p.r < 110 && p.b < 110; };
        EXPECT_GT(count(img, s.w / 4, s.h / 4, s.w * 3 / 4, s.h * 3 / 4, cream), s.w * s.h / 20) << "no card";
        EXPECT_GT(count(img, s.w / 4, 0, s.w * 3 / 4, s.h / 2, green), 500) << "no header";
        EXPECT_GT(count(img, s.w / 4, s.h / 2, s.w * 3 / 4, s.h, green), 500) << "no claim button";
        EXPECT_LT(count(img, 0, 0, 4, s.h, cream) + count(img, s.w - 4, 0, s.w, s.h, cream), 10) << "the card reaches the edge";
    }
}

}  // namespace
}  // namespace sy
