// The driving scene really renders in a window (under Xvfb on CI): the autopilot plays level 1 from the
// start; pictures of the countdown, the level while driving, and the completion dialog.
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

bool sky(Rgb p) { return p.b > p.r + 40 && p.b > p.g; }
bool asphalt(Rgb p) { return p.r > 40 && p.r < 110 && std::abs(p.r - p.g) < 15 && std::abs(p.b - p.g) < 25; }
bool white(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool warm(Rgb p) { return p.r > 150 && p.g > 60 && p.b < 90; }       // the orange or red countdown disc
bool green(Rgb p) { return p.g > p.r + 40 && p.g > 120; }
bool cream(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 225; }

TEST(GamePlayScreenshot, CountdownDrivingAndCompletionDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("data"));
    test::write_text(tmp.file("data/autopilot.json"), R"({"drive": true})");
    const std::string count_png = tmp.file("countdown.png"), drive_png = tmp.file("drive.png"), done_png = tmp.file("done.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --start-scene GamePlay --window 640x360 --fixed-step --seconds 45 --screenshot 7.6:" + count_png +
                                         " --screenshot 22:" + drive_png + " --screenshot 44:" + done_png + " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    std::string err;
    PngImage c, d, f;
    ASSERT_TRUE(read_png(count_png, c, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(drive_png, d, err)) << err;
    ASSERT_TRUE(read_png(done_png, f, err)) << err << "\n" << out;
    // A small window keeps the long real-time run light beside the other tests; the layout scales with it.
    ASSERT_EQ(c.width, 640);
    ASSERT_EQ(c.height, 360);

    // The countdown ("3" stands from the end of either cut-scene and its fade to the first camera cut):
    // a big number disc in the middle with its white digit.
    EXPECT_GT(count(c, 250, 80, 390, 220, warm), 3750) << "no countdown number";
    EXPECT_GT(count(c, 295, 125, 345, 190, white), 375) << "no digit";

    // Driving: sky above, the road ahead, the gas pedal bottom right, the instruction on top.
    EXPECT_GT(count(d, 0, 0, 640, 100, sky), 25000) << "no sky";
    EXPECT_GT(count(d, 225, 250, 415, 350, asphalt), 5000) << "no road";
    EXPECT_GT(count(d, 545, 260, 622, 340, green), 1250) << "no gas pedal";
    EXPECT_GT(count(d, 215, 20, 425, 50, white), 200) << "no instruction";

    // The completion dialog: the card and its green next button.
    EXPECT_GT(count(f, 180, 40, 460, 150, cream), 10000) << "no dialog card\n" << out;
    EXPECT_GT(count(f, 370, 287, 437, 320, green), 1000) << "no next button";
}

}  // namespace
}  // namespace sy
