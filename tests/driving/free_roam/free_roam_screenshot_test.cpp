// Free roam and the time trial really render in a window (under Xvfb on CI), started from the garage's
// buttons. Free roam: a picture while the car rolls towards the first kicker — the tiled ground around the
// car, the kicker's stripes ahead, a striped loop to the left and the HUD line on top.
#include <gtest/gtest.h>

#include <cstdio>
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

bool tile(Rgb p) { return p.r > 50 && p.r < 200 && std::abs(p.r - p.g) < 15 && std::abs(p.b - p.g) < 25; }
bool orange(Rgb p) { return p.r > 170 && p.g > 100 && p.g < 210 && p.b < 70; }
bool red(Rgb p) { return p.r > 140 && p.g < 90 && p.b < 90; }
bool white(Rgb p) { return p.r > 190 && p.g > 190 && p.b > 190; }

TEST(FreeRoamScreenshot, TheOpenMapWithItsRampsAndLoops) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("data"));
    test::write_text(tmp.file("input.json"), R"([{"t": 1.5, "click": "Canvas/FreeRide"}, {"t": 19.5, "key": "Up", "down": true}])");
    const std::string png = tmp.file("free.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --start-scene PlayerSelection --window 640x360 --fixed-step --seconds 22.5 --input " +
                                         tmp.file("input.json") + " --screenshot 22:" + png + " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    std::string err;
    PngImage img;
    ASSERT_TRUE(read_png(png, img, err)) << err << "\n" << out;
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    const int ground = count(img, 170, 190, 260, 260, tile) + count(img, 380, 190, 470, 260, tile);
    const int kicker = count(img, 250, 125, 390, 180, orange);
    const int loop_red = count(img, 60, 40, 220, 140, red), loop_white = count(img, 60, 40, 220, 140, white);
    const int hud = count(img, 215, 18, 425, 50, white);
    std::printf("free roam picture: ground %d, kicker %d, loop %d red %d white, HUD %d pixels\n", ground, kicker, loop_red, loop_white, hud);
    EXPECT_GT(ground, 9000) << "no tiled ground beside the car\n" << out;
    EXPECT_GT(kicker, 600) << "no kicker ahead";
    EXPECT_GT(loop_red, 300) << "no loop on the left";
    EXPECT_GT(loop_white, 300) << "no loop stripes";
    EXPECT_GT(hud, 150) << "no HUD line";
}

bool cream(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 225; }
bool amber(Rgb p) { return p.r > 200 && p.g > 90 && p.g < 170 && p.b < 60; }

// A time trial from the garage's time-trial button and the first track of the grid, driven by the
// autopilot: the HUD clock under the nitro bar while driving, and the time on its card at the finish.
TEST(TimeTrialScreenshot, TheHudClockWhileDrivingAndTheTimeAtTheFinish) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("data"));
    test::write_text(tmp.file("data/autopilot.json"), R"({"drive": true})");
    test::write_text(tmp.file("input.json"),
                     R"([{"t": 1.5, "click": "Canvas/TimeTrial"}, {"t": 3.5, "click": "Canvas/MegaRmapModeLevels/Card/Scroller/1"}])");
    const std::string drive_png = tmp.file("drive.png"), done_png = tmp.file("done.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --start-scene PlayerSelection --window 640x360 --fixed-step --seconds 40.5 --input " +
                                         tmp.file("input.json") + " --screenshot 27:" + drive_png + " --screenshot 40:" + done_png +
                                         " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    std::string err;
    PngImage d, f;
    ASSERT_TRUE(read_png(drive_png, d, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(done_png, f, err)) << err << "\n" << out;
    const int clock = count(d, 275, 75, 365, 100, white), card = count(f, 190, 80, 450, 280, cream), time = count(f, 240, 160, 400, 200, amber);
    std::printf("time trial pictures: clock %d, card %d, time %d pixels\n", clock, card, time);
    EXPECT_GT(clock, 150) << "no clock under the nitro bar\n" << out;
    EXPECT_GT(card, 15000) << "no result card";
    EXPECT_GT(time, 600) << "no time on the card";
}

}  // namespace
}  // namespace sy
