// Stunt pieces really render in a window (under Xvfb on CI): a player's save with the GT stunts level 6 open,
// the hub's buttons clicked to it, and the autopilot driving. Pictures of the car in its barrel roll over
// the jump (slow motion, so it is still turning when the picture is taken) and of the car riding the
// moving platform over the void.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/render/png_io.hpp"
#include "platform/scene/app.hpp"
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

bool deck_yellow(Rgb p) { return p.r > 170 && p.g > 120 && p.b < 80 && p.r > p.b + 100; }
bool car_red(Rgb p) { return p.r > 170 && p.g < 100 && p.b < 100; }

// A save of a player who has reached GT stunts level 6 with every mode open.
void seed_save(const std::string& data_dir) {
    AppOptions o;
    o.data_dir = data_dir;
    o.log_to_stderr = false;
    App app(o);
    SaveData& s = SaveData::Instance();
    s.megarampModeLevel = 9;
    s.GtStuntsModeLevel = 6;
    s.gameModes = std::vector<ModeSelectionSaveableAttributes>{
        {"MegaRamp", false, 0}, {"GT_STUNTS", false, 0}, {"Challege", false, 0}, {"Hard", false, 0}, {"Parking", false, 0}};
    Vela_SaveLoad::SaveProgress();
}

// The hub's road to GT stunts level 6, with room for each screen's loading view.
const char* kRoute = R"([{"t": 1.5, "click": "Canvas/Play"}, {"t": 2.5, "click": "Canvas/ModePanel/Card/Modes/Mode4"},
    {"t": 6.0, "click": "Canvas/Play"}, {"t": 9.5, "click": "Canvas/gtStuntModeLevels/Card/Scroller/6"}])";

TEST(StuntScreenshot, ABarrelRollOverTheJumpAndARideOnTheMovingPlatform) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.file("data"));
    seed_save(tmp.file("data"));
    test::write_text(tmp.file("data/autopilot.json"), R"({"drive": true})");
    test::write_text(tmp.file("route.json"), kRoute);
    const std::string roll_png = tmp.file("roll.png"), ride_png = tmp.file("ride.png");
    const char* keep = std::getenv("SY_KEEP_SHOTS");  // a folder to keep the pictures in, to look at them
    // GamePlay is up about 10 s in; the autopilot reaches the roll jump's lip 23 s later (level 6, "Air Show"),
    // where the game slows to a fifth for the camera cut, so the roll lasts 3.5 s of the picture's clock; the
    // 5.5 s ride over the void starts 27 s after that.
    const std::string roll_at = "35.0", ride_at = "63.0";
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --start-scene MainMenu --window 640x360 --fixed-step --seconds 68 --input " +
                                         tmp.file("route.json") + " --screenshot " + roll_at + ":" + roll_png + " --screenshot " + ride_at + ":" +
                                         ride_png + " --data-dir " + tmp.file("data"),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    if (keep) test::run_command(std::string("cp ") + roll_png + " " + ride_png + " " + keep, out);
    std::string err;
    PngImage roll, ride;
    ASSERT_TRUE(read_png(roll_png, roll, err)) << err << "\n" << out;
    ASSERT_TRUE(read_png(ride_png, ride, err)) << err;
    // The roll is seen from one of the cut's views, not from behind: the car fills less of the middle.
    EXPECT_GT(count(roll, 0, 0, 640, 360, car_red), 1500) << "no car in the picture";
    EXPECT_GT(count(ride, 0, 120, 640, 360, deck_yellow), 2000) << "no platform deck under the car";
}

}  // namespace
}  // namespace sy
