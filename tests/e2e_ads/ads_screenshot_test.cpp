// The ads demo in a window (under Xvfb on CI): the full-screen ad covers the screen with its close button,
// and afterwards the banner strip sits at the top edge on its black strip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy::test {
namespace {

TEST(AdsScreenshot, OverlayAndBannerRender) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    TempDir dir;
    // Quick networks and no app-open ad, so the window runs for ten seconds only.
    write_text(dir.file("ad_sandbox.json"), R"({"latency": 0.2, "init_latency": 0.1, "duration": 2.0,
                                                "Admob": {"app_open": {"fill": 0}}})");
    write_text(dir.file("timeline.json"), R"([{"t": 6.0, "click": "Canvas/Offer/Watch"},
                                               {"t": 8.6, "click": "AdOverlay/Panel/Close"}])");
    const std::string during = dir.file("during.png"), after = dir.file("after.png");
    std::string out;
    const int rc = run_command(stuntyard_binary() + " --seed 12345 --fixed-step --start-scene AdsDemo --device-memory 4096 --window 1280x720 --seconds 10" +
                                   " --input " + dir.file("timeline.json") + " --data-dir " + dir.path() +
                                   " --screenshot 7:" + during + " --screenshot 9.6:" + after,
                               out);
    ASSERT_EQ(rc, 0) << out;
    sy::PngImage a, b;
    std::string err;
    ASSERT_TRUE(read_png(during, a, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(after, b, err)) << err << "\n" << out;

    // During the ad: dark everywhere but the light close button in the top-right corner.
    for (auto [x, y] : {std::pair{40, 40}, std::pair{640, 600}, std::pair{100, 400}}) {
        const Rgb p = pixel(a, x, y);
        EXPECT_LT(p.r + p.g + p.b, 120) << x << "," << y;
    }
    const Rgb close = pixel(a, 1212, 90);
    EXPECT_GT(close.r + close.g + close.b, 600);

    // After it: the light banner strip at the top centre, black on either side, the game's blue below.
    const Rgb strip = pixel(b, 640, 10);
    EXPECT_GT(strip.r + strip.g + strip.b, 650);
    const Rgb black = pixel(b, 40, 40);
    EXPECT_LT(black.r + black.g + black.b, 30);
    const Rgb game = pixel(b, 40, 400);
    EXPECT_GT(game.b, game.r + 40);
}

}  // namespace
}  // namespace sy::test
