// Normal play in a real window, from the consent screen as a new player starts, with the ad manager
// running: in Draw Line the HUD sits below the banner strip, and after a failed try the card stands beside
// the 300x250 banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

int count(const PngImage& img, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += want(pixel(img, x, y)) ? 1 : 0;
    return n;
}

bool black(Rgb p) { return p.r < 15 && p.g < 15 && p.b < 15; }
bool white(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }
bool cream(Rgb p) { return p.r > 245 && p.g > 240 && p.b > 225 && p.b < 245; }
bool orange(Rgb p) { return p.r > 230 && p.g > 100 && p.g < 150 && p.b < 60; }

TEST(BannerFlowScreenshot, HudBelowTheStripAndTheFailedCardBesideTheRectangle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    // Accept, take the welcome coins, open Draw Line from the mode panel, then drop a short line in the sky so
    // the car drives off into the first gap. Touch events a third of a second apart, so each gets its frame.
    test::write_text(tmp.file("timeline.json"), R"([{"t": 0.5, "click": "Canvas/Dialog/Yes"},
        {"t": 6.0, "click": "Canvas/WelcomePanel/Card/Claim"},
        {"t": 6.2, "click": "Canvas/ProfileAskPanel/Card/Later"},
        {"t": 6.5, "click": "Canvas/Play"},
        {"t": 7.0, "click": "Canvas/ModePanel/Card/Modes/Mode2"},
        {"t": 11.5, "touch": "began", "x": 300, "y": 560},
        {"t": 11.8, "touch": "moved", "x": 330, "y": 560},
        {"t": 12.1, "touch": "ended", "x": 360, "y": 560},
        {"t": 21.5, "click": "AdOverlay/Panel/Close"}])");
    const std::string level = tmp.file("level.png"), failed = tmp.file("failed.png");
    std::string out;
    // 2048 MB: no app-open ad over the menus.
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --device-memory 2048 --fixed-step --data-dir " + tmp.file("data") + " --input " +
                                         tmp.file("timeline.json") + " --seconds 24.5 --screenshot 11.0:" + level +
                                         " --screenshot 24.0:" + failed,
                                     out);
    ASSERT_EQ(rc, 0) << out;
    PngImage a, b;
    std::string err;
    ASSERT_TRUE(read_png(level, a, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(failed, b, err)) << err;

    // The level: the black strip across the top with the white 320x50 banner in its middle (rows from the
    // top), and the white pause and restart buttons right below it.
    EXPECT_GT(count(a, 0, 10, 300, 90, black), 20000) << "no banner strip";
    EXPECT_GT(count(a, 340, 10, 940, 90, white), 30000) << "no banner";
    EXPECT_LT(count(a, 0, 0, 300, 100, white), 50) << "something white under the strip";
    EXPECT_GT(count(a, 20, 110, 220, 220, white), 5000) << "no HUD buttons below the strip";

    // Failed: the 300x250 banner in the bottom-left corner, the card with its orange button on the right.
    EXPECT_GT(count(b, 20, 250, 580, 700, white), 150000) << "no 300x250 banner";
    EXPECT_GT(count(b, 700, 160, 1180, 560, cream), 60000) << "no card on the free side";
    EXPECT_GT(count(b, 790, 350, 1100, 440, orange), 10000) << "no Try Again button";
    EXPECT_LT(count(b, 0, 160, 600, 720, cream), 500) << "the card reaches under the banner";
}

}  // namespace
}  // namespace sy
