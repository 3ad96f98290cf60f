// The Parking Jam screen really renders in a portrait window: the lot with its road, the bright vehicles,
// the tutorial hand and the HUD at 720x1280 and 1080x1920, and the pause card over the lot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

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

bool grass(Rgb p) { return p.g > p.r + 30 && p.g > p.b + 50; }
bool asphalt(Rgb p) { return p.r < 110 && p.g < 115 && p.b < 130 && std::abs(p.r - p.b) < 30 && p.r > 35; }
bool red_car(Rgb p) { return p.r > 200 && p.g < 110 && p.b < 110; }
bool blue_car(Rgb p) { return p.b > 200 && p.r < 110 && p.g > 80 && p.g < 170; }
bool white(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }

void check_size(int w, int h) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    nlohmann::json timeline = nlohmann::json::array();
    timeline.push_back({{"t", 3.0}, {"click", "Canvas/HUD/PauseButton"}});
    test::write_text(tmp.file("input.json"), timeline.dump());
    const std::string lot = tmp.file("lot.png"), paused = tmp.file("paused.png");
    // A portrait window on a screen of exactly its size.
    std::string cmd = test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene ParkingJam --seconds 3.6 --window " + std::to_string(w) + "x" +
                      std::to_string(h) + " --input " + tmp.file("input.json") + " --screenshot 2.5:" + lot +
                      " --screenshot 3.5:" + paused + " --data-dir " + tmp.file("data");
    std::string out;
    if (test::run_command("command -v xvfb-run >/dev/null", out) == 0)
        cmd = "xvfb-run -a -s '-screen 0 " + std::to_string(w) + "x" + std::to_string(h) + "x24' " + cmd;
    const int rc = test::run_command(cmd, out);
    ASSERT_EQ(rc, 0) << out;
    std::string err;
    PngImage a, b;
    ASSERT_TRUE(read_png(lot, a, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(paused, b, err)) << err;
    ASSERT_EQ(a.width, w);
    ASSERT_EQ(a.height, h);
    const int area = w * h;
    // Grass round the lot, the grey lot and ring road, level 1's red and blue cars, the level caption.
    EXPECT_GT(count(a, 0, 0, w, h, grass), area / 20) << "no grass";
    EXPECT_GT(count(a, 0, 0, w, h, asphalt), area / 5) << "no lot or road";
    EXPECT_GT(count(a, 0, h / 4, w, h, red_car), area / 1000) << "no red car";
    EXPECT_GT(count(a, 0, h / 4, w, h, blue_car), area / 400) << "no blue car";
    EXPECT_GT(count(a, w / 4, 0, 3 * w / 4, h / 6, white), area / 500) << "no level caption";
    // Paused: the lot is dimmed behind a light card.
    EXPECT_GT(count(b, w / 4, h / 3, 3 * w / 4, 2 * h / 3, [](Rgb p) { return p.r > 240 && p.g > 235 && p.b > 220; }), area / 30)
        << "no pause card";
    const Rgb dim = pixel(b, w / 20, h / 2), bright = pixel(a, w / 20, h / 2);
    EXPECT_LT(dim.r + dim.g + dim.b, bright.r + bright.g + bright.b) << "not dimmed";
}

TEST(ParkingJamScreenshot, PortraitPhone720x1280) { check_size(720, 1280); }
TEST(ParkingJamScreenshot, PortraitPhone1080x1920) { check_size(1080, 1920); }

}  // namespace
}  // namespace sy
