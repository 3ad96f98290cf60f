// The Clear Lot screen really renders in a window (under Xvfb on CI): level 1 with its lot, road, cars,
// hint and HUD at 1280x720, and a later level at 1920x1080 paused, with the pause card over it.
// With SY_CLEARLOT_SHOTS=DIR it also writes a picture of every level into DIR, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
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

// A data folder whose save names the level to play.
void save_level(const std::string& dir, int level) {
    AppOptions o;
    o.data_dir = dir;
    o.log_to_stderr = false;
    App app(o);
    register_all_types(app.types());
    SaveData::Instance().ClearLotLevel = level;
    Vela_SaveLoad::SaveProgress();
}

bool shoot(const test::TempDir& tmp, int level, const std::string& window, const std::string& extra, double t,
           const std::string& png, std::string& out) {
    const std::string data = tmp.file("data" + std::to_string(level) + window);
    save_level(data, level);
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene ClearLot --window " + window + " --seconds " +
                                         std::to_string(t + 0.2) + " --screenshot " + std::to_string(t) + ":" + png +
                                         " --data-dir " + data + extra,
                                     out);
    return rc == 0;
}

bool grass(Rgb p) { return p.g > p.r + 30 && p.g > p.b + 40; }
bool asphalt(Rgb p) { return std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 18 && p.r > 40 && p.r < 110; }
bool white(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool red_car(Rgb p) { return p.r > 170 && p.g < 90 && p.b < 90; }

TEST(ClearLotScreenshot, LevelOneShowsTheLotTheRoadTheCarsAndTheHint) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    const std::string png = tmp.file("level1.png");
    std::string out;
    ASSERT_TRUE(shoot(tmp, 1, "1280x720", "", 1.0, png, out)) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(png, img, err)) << err << "\n" << out;
    ASSERT_EQ(img.width, 1280);
    // Grass round the lot, the lot's surface in the middle, the road across, the red front car at the gate.
    EXPECT_GT(count(img, 0, 400, 300, 700, grass), 30000);
    EXPECT_GT(count(img, 500, 400, 780, 500, asphalt), 15000) << "no lot";
    EXPECT_GT(count(img, 0, 225, 1280, 275, asphalt), 40000) << "no road";
    EXPECT_GT(count(img, 600, 280, 680, 340, red_car), 500) << "no car at the gate";
    // The level caption and the two-line hint.
    EXPECT_GT(count(img, 540, 40, 740, 95, white), 400) << "no level text";
    EXPECT_GT(count(img, 250, 590, 1030, 690, white), 3000) << "no hint";
}

TEST(ClearLotScreenshot, ALaterLevelPausedShowsItsCardAtFullHd) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    // The pause button, pressed as a player would (a crash depends on timing, which a loaded machine stretches).
    nlohmann::json timeline = nlohmann::json::array({{{"t", 1.0}, {"click", "Canvas/Hud/PauseButton"}}});
    test::write_text(tmp.file("input.json"), timeline.dump());
    const std::string png = tmp.file("paused.png");
    std::string out;
    ASSERT_TRUE(shoot(tmp, 13, "1920x1080", " --input " + tmp.file("input.json"), 2.0, png, out)) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(png, img, err)) << err << "\n" << out;
    ASSERT_EQ(img.width, 1920);
    ASSERT_EQ(img.height, 1080);
    EXPECT_GT(count(img, 620, 200, 1300, 260, [](Rgb p) { return p.r > 240 && p.g > 240 && p.b > 225; }), 20000) << "no card";
    EXPECT_GT(count(img, 760, 260, 1160, 340, [](Rgb p) { return p.r < 80 && p.g < 80 && p.b < 90; }), 2000) << "no title";
    EXPECT_GT(count(img, 740, 410, 1180, 510, [](Rgb p) { return p.g > p.r + 60 && p.g > p.b + 40; }), 20000)
        << "no Resume button";
}

TEST(ClearLotScreenshot, EveryLevelToLookAt) {
    const char* dir = std::getenv("SY_CLEARLOT_SHOTS");
    if (!dir || !std::getenv("DISPLAY")) GTEST_SKIP() << "set SY_CLEARLOT_SHOTS=DIR under xvfb-run to write them";
    test::TempDir tmp;
    for (int level = 1; level <= 24; ++level) {
        std::string out;
        const std::string window = level % 2 ? "1280x720" : "1920x1080";
        EXPECT_TRUE(shoot(tmp, level, window, "", 1.5, std::string(dir) + "/level" + std::to_string(level) + ".png", out)) << out;
    }
}

}  // namespace
}  // namespace sy
