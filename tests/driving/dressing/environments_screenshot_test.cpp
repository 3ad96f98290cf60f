// The five environments really render in a window (under Xvfb on CI), and differ at a glance: each has
// its own sky and ground colours, and night is dark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// Mean colour of a rectangle whose right and bottom edges are excluded. It must hold at least one
// pixel, since the sums are divided by the count; 560..720 by 20..60 gives 6400.
Rgb average(const PngImage& img, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = pixel(img, x, y);
            r += p.r, g += p.g, b += p.b, ++n;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(EnvironmentsScreenshot, FiveEnvironmentsLookDifferent) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    test::write_text(tmp.file("input.json"), R"([{"t": 0.7, "click": "Canvas/EnvironmentPanel/Night"},
        {"t": 1.2, "click": "Canvas/EnvironmentPanel/Mountains"}, {"t": 1.7, "click": "Canvas/EnvironmentPanel/City"},
        {"t": 2.2, "click": "Canvas/EnvironmentPanel/Desert"}])");
    const char* names[] = {"sunny", "night", "mountains", "city", "desert"};
    // Each picture falls just before the next click: Sunny at 0.6 before Night is clicked at 0.7,
    // Night at 1.1 before Mountains at 1.2. Names, times and clicks must therefore keep the same
    // order.
    const double times[] = {0.6, 1.1, 1.6, 2.1, 2.5};
    std::string shots;
    for (int i = 0; i < 5; ++i) shots += " --screenshot " + std::to_string(times[i]) + ":" + tmp.file(std::string(names[i]) + ".png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene EnvironmentShowcase --seconds 2.6 --input " +
                                         tmp.file("input.json") + shots + " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    Rgb sky[5], ground[5];
    for (int i = 0; i < 5; ++i) {
        PngImage img;
        std::string err;
        ASSERT_TRUE(read_png(tmp.file(std::string(names[i]) + ".png"), img, err)) << err << "\n" << out;
        // The rectangles below are fixed pixel positions, so they only fit a picture of this
        // width.
        ASSERT_EQ(img.width, 1280);
        sky[i] = average(img, 560, 20, 720, 60);         // above the horizon, between the loop and the dressing
        ground[i] = average(img, 1150, 330, 1270, 400);  // beside the road
    }
    // Compares all ten pairs. Sky and ground count together, so two environments may share a
    // similar sky if their grounds differ enough.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_GT(distance(sky[i], sky[j]) + distance(ground[i], ground[j]), 45) << names[i] << " and " << names[j] << " look alike";
    // The indices follow names: 1 is night, 4 desert and 0 sunny. A sum of 150 means an average of
    // 50 per channel.
    EXPECT_LT(sky[1].r + sky[1].g + sky[1].b, 150) << "night sky not dark";
    EXPECT_LT(ground[1].r + ground[1].g + ground[1].b, 90) << "night ground not dark";
    EXPECT_GT(ground[4].r, ground[4].b + 60) << "desert sand not sandy";
    EXPECT_GT(ground[0].g, ground[0].r + 15) << "sunny grass not green";
}

}  // namespace
}  // namespace sy
