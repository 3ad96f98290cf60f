#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/png_io.hpp"
#include "tests/ui/ui_test_support.hpp"
#include "tests/support/pixels.hpp"

namespace sy::test {
namespace {

bool near(Rgb p, Rgb want, int tol = 6) {
    return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol;
}

std::string str(Rgb p) { return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b); }

// Pixels in a box whose colour is near `want`.
int count_near(const PngImage& img, int x0, int y0, int x1, int y1, Rgb want, int tol) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near(pixel(img, x, y), want, tol)) ++n;
    return n;
}

TEST_F(UiTest, SampleSceneLoadsHeadless) {
    ASSERT_TRUE(load_scene("UiSample"));
    step(10);
    EXPECT_GT(ui().build_draw_list(), 10);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

// The real executable in a window (under Xvfb): a panel with rounded corners, texts, a button, a radial
// and a horizontal fill, at known places and colours. Rows of the file run from the top.
TEST(UiScreenshot, PanelTextButtonAndFillsShowWhereLaidOut) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    TempDir tmp;
    const std::string shot = tmp.file("ui.png");
    std::string out;
    const int rc = run_command(stuntyard_binary() + " --seed 12345 --fixed-step --start-scene UiSample --seconds 0.5 --screenshot 0.3:" + shot +
                                   " --data-dir " + tmp.path(),
                               out);
    ASSERT_EQ(rc, 0) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(shot, img, err)) << err << "\n" << out;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    const Rgb background{0x1e, 0x2a, 0x44}, panel{0xe8, 0xa0, 0x20}, green{0x2f, 0xb3, 0x44}, red{0xd0, 0x30, 0x30},
        blue{0x40, 0xa0, 0xff};
    EXPECT_TRUE(near(pixel(img, 700, 100), background)) << str(pixel(img, 700, 100));
    // The panel: 700x800 units at x 120, centred: pixels x 80..547, y 93..627 at this size.
    EXPECT_TRUE(near(pixel(img, 300, 350), panel)) << str(pixel(img, 300, 350));
    EXPECT_TRUE(near(pixel(img, 82, 360), panel)) << "straight edge";
    EXPECT_TRUE(near(pixel(img, 83, 96), background)) << "rounded corner: " << str(pixel(img, 83, 96));
    // The button body.
    EXPECT_TRUE(near(pixel(img, 180, 525), green)) << str(pixel(img, 180, 525));
    // Texts: dark "STUNT", white "YARD" after it, white "PLAY" on the button.
    EXPECT_GT(count_near(img, 130, 125, 330, 180, {0x20, 0x20, 0x20}, 30), 800);
    EXPECT_GT(count_near(img, 335, 125, 500, 180, {255, 255, 255}, 30), 600);
    EXPECT_GT(count_near(img, 240, 495, 390, 555, {255, 255, 255}, 30), 600);
    EXPECT_EQ(count_near(img, 0, 0, 1280, 720, {255, 0, 255}, 20), 0) << "no placeholder pictures";
    // Radial fill from the top, clockwise, three quarters: the top-left quarter is empty.
    EXPECT_TRUE(near(pixel(img, 900, 270), background)) << str(pixel(img, 900, 270));
    EXPECT_TRUE(near(pixel(img, 1060, 270), red)) << str(pixel(img, 1060, 270));
    EXPECT_TRUE(near(pixel(img, 900, 450), red)) << str(pixel(img, 900, 450));
    EXPECT_TRUE(near(pixel(img, 1140, 200), background)) << "a round timer: " << str(pixel(img, 1140, 200));
    // A small fill, counter-clockwise from the right, 30 %: up and to the right of its centre only.
    EXPECT_TRUE(near(pixel(img, 1213, 67), {255, 255, 255})) << str(pixel(img, 1213, 67));
    EXPECT_TRUE(near(pixel(img, 1133, 122), background)) << str(pixel(img, 1133, 122));
    EXPECT_TRUE(near(pixel(img, 1213, 147), background)) << str(pixel(img, 1213, 147));
    // Horizontal fill at half: the left half of the bar.
    EXPECT_TRUE(near(pixel(img, 560, 660), blue)) << str(pixel(img, 560, 660));
    EXPECT_TRUE(near(pixel(img, 900, 660), background)) << str(pixel(img, 900, 660));
}

}  // namespace
}  // namespace sy::test
