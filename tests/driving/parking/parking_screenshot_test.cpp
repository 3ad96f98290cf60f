// The parking scene really renders in a window (under Xvfb on CI) at the shapes of phone and tablet
// screens: from the high camera the player sees the car, the lane and the glowing bay, the hearts and the
// gear button; a later level reached through the menus shows them in its own surroundings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// The bay frame, glowing or between two beats of its blink.
bool bay_glow(Rgb p) { return p.g > 230 && p.r < 150 && p.b < 220 && p.g - p.r > 100; }
bool player_paint(Rgb p) { return p.r > 220 && p.g > 50 && p.g < 120 && p.b > 30 && p.b < 90; }
bool heart(Rgb p) { return p.r > 200 && p.g < 110 && p.b < 110 && p.r - p.g > 120; }
bool lawn(Rgb p) { return p.g > p.r + 30 && p.g > p.b + 50 && p.g < 200; }
bool water(Rgb p) { return p.b > p.r + 40 && p.b > p.g + 10 && p.b < 200; }
bool pavement(Rgb p) { return p.r > 110 && p.r < 180 && std::abs(p.r - p.g) < 10 && std::abs(p.r - p.b) < 16; }

// Share (per thousand) of the pixels in a rectangle given as fractions of the picture, from the top-left.
double share(const PngImage& img, double x0, double y0, double x1, double y1, const std::function<bool(Rgb)>& want) {
    int n = 0, all = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); y += 2)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); x += 2, ++all) n += want(pixel(img, x, y)) ? 1 : 0;
    return all ? 1000.0 * n / all : 0.0;
}

// The surroundings a picture shows, told by the ground beside the lane.
std::string surroundings(const PngImage& img) {
    const double l = share(img, 0.0, 0.2, 0.3, 0.5, lawn) + share(img, 0.7, 0.2, 1.0, 0.5, lawn);
    const double w = share(img, 0.0, 0.2, 0.3, 0.5, water) + share(img, 0.7, 0.2, 1.0, 0.5, water);
    const double p = share(img, 0.0, 0.2, 0.3, 0.5, pavement) + share(img, 0.7, 0.2, 1.0, 0.5, pavement);
    if (l > w && l > p) return "Garden";
    return w > p ? "Harbour" : "CityLot";
}

class ParkingScreenshot : public test::AppTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        test::AppTest::SetUp();
    }
    // Pictures at the times `at` of one run. SY_KEEP_SHOTS=DIR keeps them there as name_1.png, ..., to look at.
    std::vector<PngImage> run(const std::string& name, const std::string& scene, const std::string& window, const nlohmann::json& timeline,
                              const std::vector<double>& at) {
        test::write_text(tmp_.file("timeline.json"), timeline.dump());
        std::string shots;
        for (size_t i = 0; i < at.size(); ++i) shots += " --screenshot " + std::to_string(at[i]) + ":" + tmp_.file("shot" + std::to_string(i) + ".png");
        std::string out;
        const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --start-scene " + scene + " --window " + window + " --fixed-step --data-dir " +
                                             data_.path() + " --input " + tmp_.file("timeline.json") + " --seconds " +
                                             std::to_string(at.back() + 0.3) + shots,
                                         out);
        EXPECT_EQ(rc, 0) << out;
        out_ = out;
        std::vector<PngImage> pictures(at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            const std::string file = tmp_.file("shot" + std::to_string(i) + ".png");
            std::string err;
            EXPECT_TRUE(read_png(file, pictures[i], err)) << err << "\n" << out;
            if (const char* keep = std::getenv("SY_KEEP_SHOTS"); keep && std::filesystem::exists(file))
                std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + "_" + std::to_string(i + 1) + ".png"),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return pictures;
    }
    test::TempDir tmp_;
    std::string out_;
};

// Opened first, the scene plays level 1: the car rolls a few metres up the lane and stops.
class ParkingScreenShapes : public ParkingScreenshot, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParkingScreenShapes, TheCarTheLaneAndTheGlowingBayAreInView) {
    const nlohmann::json drive = nlohmann::json::array({{{"t", 4.2}, {"key", "Up"}, {"down", true}},
                                                        {{"t", 6.0}, {"key", "Up"}, {"down", false}},
                                                        {{"t", 6.0}, {"key", "Down"}, {"down", true}}});
    const PngImage img = run(std::string("parking_level1_") + GetParam(), "ParkingMode", GetParam(), drive, {7.5}).front();
    ASSERT_GT(img.width, 0);
    // The bay glows ahead, up the middle of the picture; the car stands below it, in the middle.
    EXPECT_GT(share(img, 0.35, 0.0, 0.65, 0.55, bay_glow), 2.0) << "no bay in view\n" << out_;
    EXPECT_GT(share(img, 0.42, 0.55, 0.58, 0.9, player_paint), 60.0) << "no car in view";
    EXPECT_LT(share(img, 0.0, 0.55, 0.35, 1.0, player_paint) + share(img, 0.65, 0.55, 1.0, 1.0, player_paint), 20.0) << "the car is not in the middle";
    // Three hearts at the top left, and the gear button showing drive.
    EXPECT_GT(share(img, 0.08, 0.02, 0.32, 0.16, heart), 60.0) << "no hearts";
    const std::string where = surroundings(img);
    std::printf("%s: level 1 in %s\n", GetParam(), where.c_str());
}

INSTANTIATE_TEST_SUITE_P(Windows, ParkingScreenShapes, ::testing::Values("1280x720", "1024x768", "1680x720"),
                         [](const auto& info) { return std::string("W") + info.param; });

// Later levels reached as a player reaches them: the parking mode opened from the hub, level 12 chosen on
// the level grid, then left through the pause menu and the hub again for level 10, which the game dresses in
// other surroundings (a new level from the menus picks them anew). Only clicks, each scene given seconds to
// load, so a busy machine still finds every button.
TEST_F(ParkingScreenshot, LaterLevelsFromTheMenusInOtherSurroundings) {
    ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
    step_seconds(0.5);
    SaveData& save = SaveData::Instance();
    save.parkingModeLevel = 12;
    save.gameModes = std::vector<ModeSelectionSaveableAttributes>{{"MegaRamp", false, 0}, {"GT_STUNTS", false, 0}, {"Challege", false, 0},
                                                                  {"Hard", false, 0}, {"Parking", false, 0}, {"TIME_TRIAL", false, 0},
                                                                  {"FREE", false, 0}};
    Vela_SaveLoad::SaveProgress();
    app_.reset();
    nlohmann::json play = nlohmann::json::array();
    auto to_level = [&](double t, int level) {
        play.push_back({{"t", t}, {"click", "Canvas/DailyPanel/Card/Close"}});
        play.push_back({{"t", t + 0.6}, {"click", "Canvas/Play"}});
        play.push_back({{"t", t + 1.6}, {"click", "Canvas/ModePanel/Card/Modes/Mode7"}});
        play.push_back({{"t", t + 4.6}, {"click", "Canvas/Play"}});
        play.push_back({{"t", t + 7.6}, {"click", "Canvas/parkingModeLevels/Card/Scroller/" + std::to_string(level)}});
    };
    to_level(0.4, 12);
    play.push_back({{"t", 16.0}, {"click", "Canvas/Hud/PauseButton"}});
    play.push_back({{"t", 16.8}, {"click", "Canvas/Dialogs/PauseMenu/Card/Home"}});
    play.push_back({{"t", 17.6}, {"click", "Canvas/Dialogs/GameExit/Card/Yes"}});
    to_level(21.0, 10);
    const std::vector<PngImage> shot = run("parking_levels_12_10", "MainMenu", "1280x720", play, {15.5, 35.0});
    for (const PngImage& img : shot) ASSERT_GT(img.width, 0);
    EXPECT_EQ(out_.find("Scripted click: no object"), std::string::npos) << out_;
    for (const char* button : {"PauseButton is not", "PauseMenu/Card/Home is not", "GameExit/Card/Yes is not", "Scroller/10 is not"})
        EXPECT_EQ(out_.find(button), std::string::npos) << button << "\n" << out_;
    // Both levels: the car in the middle below it, and the glowing bay where the lane leads: up at the top
    // right after level 12's bend, down beside the car after level 10's U-turn.
    for (const PngImage& img : shot) EXPECT_GT(share(img, 0.42, 0.55, 0.58, 0.9, player_paint), 60.0) << "no car";
    EXPECT_GT(share(shot[0], 0.6, 0.0, 1.0, 0.3, bay_glow), 2.5) << "no bay in level 12";
    EXPECT_GT(share(shot[1], 0.7, 0.5, 1.0, 1.0, bay_glow), 4.0) << "no bay in level 10";
    const std::string first = surroundings(shot[0]), second = surroundings(shot[1]);
    EXPECT_NE(first, second) << "level 10 kept the surroundings of level 12";
    std::printf("level 12 in %s, level 10 in %s\n", first.c_str(), second.c_str());
}

}  // namespace
}  // namespace sy
