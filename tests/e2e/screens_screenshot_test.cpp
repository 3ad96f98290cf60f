// The start-up screens in a real window (under Xvfb): each one really draws what a player should see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// Each test launches the game binary as a child process, lets it write PNG frames into the
// fixture's folder, then reads them back and samples pixels. The fixed coordinates in the tests
// hold only for a 1280x720 frame.
class ScreensScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so a machine without a
        // display reports a skip, not a failure.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    // Runs `scene` in a 1280x720 window and reads the frame shown at time `t`.
    PngImage shot(const std::string& scene, double t, const std::string& timeline = "") {
        std::vector<PngImage> one = shots(scene, {t}, timeline);
        return one.empty() ? PngImage{} : one.front();
    }
    // The same, for several moments of one run.
    std::vector<PngImage> shots(const std::string& scene, const std::vector<double>& times, const std::string& timeline = "") {
        std::string extra;
        if (!timeline.empty()) {
            test::write_text(tmp_.file("timeline.json"), timeline);
            extra = " --input " + tmp_.file("timeline.json");
        }
        // The index in the file name pairs each frame with its time, and the reading loop below
        // must build the same name: Consent at {1.0} gives Consent0.png.
        for (size_t i = 0; i < times.size(); ++i)
            extra += " --screenshot " + std::to_string(times[i]) + ":" + tmp_.file(scene + std::to_string(i) + ".png");
        std::string out;
        // The run ends 0.2 s after the last entry, so times must be non-empty and ascending: {2.0,
        // 3.4, 4.4} runs for 4.6 s.
        const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene " + scene + " --data-dir " + tmp_.path() +
                                             " --seconds " + std::to_string(times.back() + 0.2) + extra,
                                         out);
        EXPECT_EQ(rc, 0) << out;
        std::vector<PngImage> images;
        for (size_t i = 0; i < times.size(); ++i) {
            PngImage img;
            std::string err;
            // A failed read is recorded but the loop goes on, so the result keeps one image per
            // requested time.
            EXPECT_TRUE(read_png(tmp_.file(scene + std::to_string(i) + ".png"), img, err)) << err << "\n" << out;
            images.push_back(std::move(img));
        }
        return images;
    }
    static Rgb at(const PngImage& img, int x, int y) { return pixel(img, x, y); }
    static bool yellow(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 110; }
    // Samples every second pixel in both directions, so thresholds are in samples, about a quarter
    // of the area: the 760x90 header region yields 380 * 45 = 17100. The right and bottom bounds
    // are exclusive.
    static int count(const PngImage& img, int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += pred(at(img, x, y));
        return n;
    }
    test::TempDir tmp_;
};

TEST_F(ScreensScreenshot, ConsentDialogShowsItsPanelAndButtons) {
    const PngImage img = shot("Consent", 1.0);
    ASSERT_EQ(img.width, 1280);
    const Rgb accept = at(img, 793, 540);
    EXPECT_GT(accept.g, accept.r + 80) << "the Accept button is green";
    const Rgb decline = at(img, 420, 540);
    EXPECT_GT(decline.r, 170) << "the Decline button is light grey";
    // Red and blue close together mean grey; brightness alone would let a tinted button pass.
    EXPECT_LT(std::abs(decline.r - decline.b), 40);
    const Rgb panel = at(img, 280, 600);
    EXPECT_GT(panel.r + panel.g + panel.b, 700) << "the panel is near white";
    EXPECT_GT(count(img, 260, 150, 1020, 240, yellow), 1000) << "the yellow header";
}

TEST_F(ScreensScreenshot, SplashShowsTheTitle) {
    const PngImage img = shot("SplashScreen", 1.0);
    EXPECT_GT(count(img, 200, 130, 1080, 250, yellow), 3000) << "STUNTYARD in yellow";
    const Rgb sky = at(img, 40, 40);
    EXPECT_GT(sky.b, sky.r + 20) << "a dark blue sky";
}

// The effects screen plays a level end by itself (stars, the counting reward, coins flying into the
// counter); its Toast and Fade buttons show a toast and darken the whole screen.
TEST_F(ScreensScreenshot, ResultEffectsShow) {
    // Fade is clicked at 3.5, after the second frame at 3.4, so only the third frame is darkened;
    // Toast is clicked at 0.3, ahead of the first.
    const std::vector<PngImage> img = shots("EffectsShowcase", {2.0, 3.4, 4.4},
                                            R"([{"t": 0.3, "click": "Canvas/Result/Toast"}, {"t": 3.5, "click": "Canvas/Result/Fade"}])");
    // The checks below index three images, so stop here on any other count.
    ASSERT_EQ(img.size(), 3u);
    for (int x : {493, 640, 787}) EXPECT_TRUE(yellow(at(img[0], x, 300))) << "star at " << x << " is lit";
    EXPECT_GT(count(img[0], 300, 25, 700, 75, [](Rgb p) { return p.g > 200 && p.r < 180 && p.b < 200; }), 100)
        << "the green toast in the top bar";
    EXPECT_GT(count(img[1], 1090, 25, 1200, 75, yellow), 40) << "the counter shows the coins that arrived";
    const Rgb dark = at(img[2], 640, 300);
    EXPECT_LT(dark.r + dark.g + dark.b, 40) << "the fader covers the screen";
}

}  // namespace
}  // namespace sy
