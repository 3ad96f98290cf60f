#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/audio/audio_source.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/renderer.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// Mesa reads its version overrides from the environment; other drivers ignore them.
bool other_driver(const std::string& out) {
    const auto at = out.find("Drawing with ");
    return at != std::string::npos && out.find("Mesa", at) > out.find('\n', at);
}

// The sample scene's picture: sky, grass, road, and the UI over them, with nothing magenta.
void expect_sample_scene(const PngImage& img) {
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    std::set<int> colours;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const Rgb p = pixel(img, x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 200u) << "the frame looks blank";

    // Rows in the file run from the top. Sky at the top: blue above the others.
    const Rgb sky = pixel(img, 640, 5);
    EXPECT_GT(sky.b, sky.r + 40);
    EXPECT_GT(sky.b, sky.g);
    // Grass in the bottom corners: green.
    for (int x : {20, 1260}) {
        const Rgb grass = pixel(img, x, 700);
        EXPECT_GT(grass.g, grass.r + 30) << x;
        EXPECT_GT(grass.g, grass.b + 30) << x;
    }
    // The dark asphalt road runs down the middle.
    const Rgb road = pixel(img, 640, 700);
    EXPECT_LT(road.r, 110);
    EXPECT_LT(road.g, 110);
    EXPECT_LT(road.b, 120);
    EXPECT_LT(std::abs(road.r - road.g), 20);
    // The UI draws over the 3D view in the same frame: the dark title panel and the green button.
    const Rgb panel = pixel(img, 40, 130);
    EXPECT_LT(panel.r, 90);
    EXPECT_LT(panel.g, 90);
    const Rgb button = pixel(img, 1030, 665);
    EXPECT_GT(button.g, button.r + 60);
    EXPECT_GT(button.g, button.b + 60);
    // Nothing fell back to the magenta placeholder.
    int magenta = 0;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const Rgb p = pixel(img, x, y);
            if (p.r > 240 && p.g < 20 && p.b > 240) ++magenta;
        }
    EXPECT_EQ(magenta, 0);
}

// The real executable in a window (under Xvfb on CI): the sample scene must really render. Two
// screenshots: on a busy machine one long frame may pass both times, and both must still be written.
TEST(Screenshot, SampleSceneRendersSkyGroundAndRoad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    const std::string shot = tmp.file("shot.png"), shot2 = tmp.file("later.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene Sample3D --seconds 1 --screenshot 0.5:" + shot +
                                         " --screenshot 0.8:" + shot2 + " --data-dir " + tmp.path(),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(shot, img, err)) << err << "\n" << out;
    expect_sample_scene(img);
    PngImage img2;
    EXPECT_TRUE(read_png(shot2, img2, err)) << "a second screenshot is written too";
    EXPECT_EQ(out.find("magenta"), std::string::npos) << out;
}

// Where only OpenGL ES 3 is offered (as on a phone), the same shaders compile and draw the same scene.
TEST(Screenshot, SampleSceneRendersWithOpenGlEs) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    const std::string shot = tmp.file("es.png");
    std::string out;
    const int rc = test::run_command("env MESA_GL_VERSION_OVERRIDE=3.0 " + test::stuntyard_binary() + " --seed 12345 --fixed-step" +
                                         " --start-scene Sample3D --seconds 0.5 --screenshot 0.3:" + shot + " --data-dir " + tmp.path(),
                                     out);
    if (other_driver(out)) GTEST_SKIP() << "not Mesa: the driver cannot be limited to OpenGL ES";
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("Drawing with OpenGL ES 3"), std::string::npos) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(shot, img, err)) << err << "\n" << out;
    expect_sample_scene(img);
    EXPECT_EQ(out.find("does not compile"), std::string::npos) << out;
}

// --window sets the landscape size of the window and so of the picture.
TEST(Screenshot, WindowFlagSetsTheWindowSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    const std::string shot = tmp.file("small.png");
    std::string out;
    const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene UiSample --window 800x450 --seconds 0.2 --screenshot 0.1:" +
                                         shot + " --data-dir " + tmp.path(),
                                     out);
    ASSERT_EQ(rc, 0) << out;
    PngImage img;
    std::string err;
    ASSERT_TRUE(read_png(shot, img, err)) << err << "\n" << out;
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 450);
}

TEST(Screenshot, NoDisplayMeansOneLineAndExitOne) {
    test::TempDir tmp;
    std::string out;
    const int rc = test::run_command("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + test::stuntyard_binary() + " --seed 12345 --fixed-step" +
                                         " --start-scene Sample3D --seconds 0.2 --data-dir " + tmp.path(),
                                     out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_EQ(out.find("stuntyard: could not"), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// A driver that offers neither OpenGL 3.3 core nor ES 3.0 (Mesa told to claim older versions).
TEST(Screenshot, NoSuitableGlContextMeansOneLineAndExitOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    std::string out;
    const int rc = test::run_command("env MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLES_VERSION_OVERRIDE=2.0 " + test::stuntyard_binary() + " --seed 12345 --fixed-step" +
                                         " --start-scene Sample3D --seconds 0.2 --data-dir " + tmp.path(),
                                     out);
    if (other_driver(out)) GTEST_SKIP() << "not Mesa: the driver cannot be made to refuse";
    EXPECT_EQ(rc, 1) << out;
    EXPECT_EQ(out.find("stuntyard: could not create an OpenGL 3.3 or ES 3.0 context"), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST(Screenshot, HeadlessRunOpensNoWindow) {
    test::TempDir tmp;
    std::string out;
    const int rc = test::run_command("env -u DISPLAY SDL_VIDEODRIVER=x11 " + test::stuntyard_binary() + " --seed 12345 --fixed-step" +
                                         " --headless --start-scene Sample3D --seconds 0.5 --screenshot 0.2:" + tmp.file("none.png") +
                                         " --data-dir " + tmp.path(),
                                     out);
    EXPECT_EQ(rc, 0) << out;
    // Nothing is drawn, so a screenshot asked for is refused once, not written blank.
    EXPECT_NE(out.find("Screenshots need a window"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(tmp.file("none.png")));
}

class SampleScene : public test::AppTest {};

TEST_F(SampleScene, LoadsAndRunsHeadlessWithoutWarnings) {
    ASSERT_TRUE(load_scene("Sample3D")) << app().scenes().last_error();
    step(30);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
    auto& r = app().system<Renderer>();
    EXPECT_TRUE(r.settings().fog.enabled);
    EXPECT_NE(r.sun(), nullptr);
    EXPECT_GT(r.last_frame().particles, 0);
    EXPECT_GT(r.last_frame().line_points, 0);
    // And it is heard: the music source plays its loop (the silent backend keeps the same state).
    auto* music = app().find_by_path("Music")->get_component<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->is_playing());
}

}  // namespace
}  // namespace sy
