/*
 * Draws small JSON scenes in a real 320x240 window and checks single pixels of the result. The
 * fixture builds the presentation and the app, registers the component types, gives a subclass its
 * chance through before_open and only then opens the window. A test then loads a scene and calls
 * frame(), which steps the app once, has the presentation write the picture to a PNG file and
 * reads that file back. Tests may also call GL directly, because the context lives in this process
 * until TearDown.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "app/register_all.hpp"
#include "platform/device/device.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Renders in a real window in this process (under Xvfb), then reads the frame back.
class GlRender : public ::testing::Test {
protected:
    // Without a DISPLAY the skip leaves SetUp at once and the test body does not run. TearDown
    // still runs then, with both pointers null, which reset() accepts.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        AppOptions o;
        o.headless = false;
        o.data_dir = tmp_.path();
        o.log_to_stderr = false;
        o.window_width = 320;
        o.window_height = 240;
        presentation_ = make_sdl_presentation();
        app_ = std::make_unique<App>(o);
        register_all_types(app_->types());
        // The hook runs when the app and its systems exist but the window is not open yet, so what
        // a subclass sets here is in place before open() is called.
        before_open(*app_);
        std::string err;
        ASSERT_TRUE(presentation_->open(*app_, err)) << err;
    }
    virtual void before_open(App&) {}
    void TearDown() override {
        app_.reset();  // the renderer frees its GL objects while the context lives
        presentation_.reset();
    }
    // Runs one step of 1/60 second and returns the picture it presented. The same file is
    // overwritten by each call, so a caller that wants to compare two frames must keep the
    // returned images.
    PngImage frame() {
        app_->step(1.0 / 60.0);
        const std::string file = tmp_.file("frame.png");
        presentation_->present(*app_, file);
        PngImage img;
        std::string err;
        EXPECT_TRUE(read_png(file, img, err)) << err;
        return img;
    }
    // Pixels are four bytes each, in rows from the top; alpha is left out of the result. For (160,
    // 120) in an image 320 wide the index is (120 * 320 + 160) * 4 = 154240. Nothing checks the
    // range, so x and y must lie inside the image.
    static glm::ivec3 at(const PngImage& img, int x, int y_from_top) {
        const size_t i = (static_cast<size_t>(y_from_top) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    }
    // Malformed JSON throws from parse, while a scene that parses but cannot be loaded gives
    // false, with the reason in last_error().
    bool load(const std::string& text) { return app_->scenes().load_json_now(nlohmann::json::parse(text), "GlTest"); }

    // Members are destroyed in reverse order, so the app goes before the presentation and the
    // directory that holds their files goes last.
    test::TempDir tmp_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<App> app_;
};

// A side view as Draw Line uses it: orthographic camera, solid background, a world-space line.
const char* kLineScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                   "backgroundColor": "#ffffff"}]},
  {"name": "Line", "components": [{"type": "LineRenderer", "startWidth": 1, "endWidth": 1,
     "positions": [[-5, 0, 0], [5, 0, 0]], "colorGradient": {"keys": [{"time": 0, "color": "#ff0000"}]}}]},
  {"name": "Box", "position": [0, 3, 0], "components": [
     {"type": "ProceduralMesh", "shape": "Box", "size": [2, 2, 2]},
     {"type": "MeshRenderer", "material": {"shader": "Unlit", "color": "#0000ff"}}]},
  {"name": "Broken", "position": [0, -3, 0], "components": [
     {"type": "ProceduralMesh", "shape": "Box", "size": [2, 2, 2]},
     {"type": "MeshRenderer", "material": {"shader": "Unlit", "texture": "textures/missing.png"}}]}
]})";

// An orthographic size of 5 shows 10 units over 240 pixels, so 24 pixels per unit with the origin
// at (160, 120). The line's left end at x = -5 is therefore at 160 - 5 * 24 = 40, and the samples
// at 45 and 35 lie five pixels to either side of it.
TEST_F(GlRender, OrthographicLinesMeshesAndMissingTextures) {
    ASSERT_TRUE(load(kLineScene)) << app_->scenes().last_error();
    const PngImage img = frame();
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(at(img, 5, 5), glm::ivec3(255, 255, 255));      // background
    EXPECT_EQ(at(img, 160, 120), glm::ivec3(255, 0, 0));      // the line across the middle
    EXPECT_EQ(at(img, 45, 120), glm::ivec3(255, 0, 0));     // it starts at x = -5, 40 px in
    EXPECT_EQ(at(img, 35, 120), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(img, 160, 120 - 72), glm::ivec3(0, 0, 255)); // the box 3 units up (24 px per unit)
    EXPECT_EQ(at(img, 160, 120 + 72), glm::ivec3(255, 0, 255)); // the untextured stand-in is magenta
    EXPECT_EQ(app_->log().count("missing.png"), 1);

    // The state the renderer promises to leave for the UI.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Both start at -1, so the zeros expected below can only come from GL having written them.
    GLint program = -1, vao = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    // The line and the two boxes need a draw each, hence at least three.
    EXPECT_GT(app_->system<Renderer>().last_frame().draw_calls, 2);
}

TEST_F(GlRender, NoCameraOnTheScreenShowsBlackNotTheLastFrame) {
    ASSERT_TRUE(load(kLineScene)) << app_->scenes().last_error();
    // The picture is read on the second frame, both here and after the camera is switched off. In
    // a double-buffered window a picture left in the other buffer would then still show white
    // where black is expected.
    frame();
    EXPECT_EQ(at(frame(), 5, 5), glm::ivec3(255, 255, 255));
    app_->find_by_path("Cam")->get_component<Camera>()->set_enabled(false);
    frame();
    EXPECT_EQ(at(frame(), 5, 5), glm::ivec3(0, 0, 0));
}

// White near two opposite corners shows that the smaller picture is stretched over the whole
// window. The middle of the line is compared with limits instead of exact values, since scaling
// may blend neighbouring pixels.
TEST_F(GlRender, LowQualityRendersAtLowerResolutionAndStillFillsTheWindow) {
    ASSERT_TRUE(load(kLineScene)) << app_->scenes().last_error();
    app_->device().quality_level = 0;
    const PngImage img = frame();
    EXPECT_EQ(at(img, 5, 5), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(img, 315, 235), glm::ivec3(255, 255, 255));
    const glm::ivec3 mid = at(img, 160, 120);
    EXPECT_GT(mid.x, 200);
    EXPECT_LT(mid.y, 60);
}

TEST_F(GlRender, CameraRendersOnceIntoATexture) {
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Snap", "position": [0, 0, -10], "active": true,
       "components": [{"type": "Camera", "enabled": false, "clearFlags": "SolidColor", "backgroundColor": "#00ff00",
                       "targetTexture": {"width": 32, "height": 16}}]}]})"))
        << app_->scenes().last_error();
    auto* cam = app_->find_by_path("Snap")->get_component<Camera>();
    frame();
    // The camera is disabled, so an ordinary frame must leave its texture alone; only the explicit
    // render() below counts.
    EXPECT_EQ(cam->targetTexture->times_rendered, 0);
    cam->render();
    ASSERT_NE(cam->targetTexture->gl_texture, 0u);
    EXPECT_EQ(cam->targetTexture->times_rendered, 1);
    // glGetTexImage writes the whole level, so the buffer must match the 32x16 size given in the
    // scene: 32 * 16 * 4 = 2048 bytes. The scene holds nothing to draw, so the first pixel is the
    // green clear colour.
    std::vector<std::uint8_t> px(32 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, cam->targetTexture->gl_texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
}

// A snapshot camera draws once into a texture it shares by name with a raw image on the UI.
TEST_F(GlRender, RawImageShowsWhatACameraRenderedOnce) {
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Main", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#000000"}]},
      {"name": "Snap", "position": [0, 0, -10],
       "components": [{"type": "Camera", "enabled": false, "clearFlags": "SolidColor", "backgroundColor": "#00ff00",
                       "targetTexture": {"name": "Snapshot", "width": 64, "height": 32}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "RawImage", "texture": "Snapshot", "color": "#ffffff"}]}]}]})"))
        << app_->scenes().last_error();
    auto* cam = app_->find_by_path("Snap")->get_component<Camera>();
    auto* raw = app_->find_by_path("Canvas/Picture")->get_component<RawImage>();
    // The raw image gives only the name "Snapshot", while the size stands with the camera. Finding
    // the width of 64 through the raw image confirms that both hold the same texture.
    ASSERT_EQ(cam->targetTexture, raw->texture) << "one texture, shared by name";
    EXPECT_EQ(raw->texture->width, 64);
    // Not drawn into yet: the element shows its own colour.
    PngImage img = frame();
    // The anchors run from 0 to 0.5 across, so the picture covers the left half of the window,
    // columns 0 to 159. Column 80 is its middle, and column 240 shows the main camera's black.
    EXPECT_EQ(at(img, 80, 120), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(img, 240, 120), glm::ivec3(0, 0, 0));
    cam->render();
    img = frame();
    EXPECT_EQ(at(img, 80, 120), glm::ivec3(0, 255, 0));
    EXPECT_EQ(at(img, 240, 120), glm::ivec3(0, 0, 0));
}

TEST_F(GlRender, OrientationChangeTurnsTheWindowAndTheUiFollows) {
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#ffffff"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 200]},
          {"type": "Image", "color": "#ff0000"}]},
        {"name": "Corner", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 200]},
          {"type": "Image", "color": "#0000ff"}]}]}]})"));
    app_->device().set_orientation(Orientation::Portrait);
    EXPECT_EQ(app_->device().screen_width(), 240);
    EXPECT_EQ(app_->device().screen_height(), 320);
    // frame() does not pump, so this call is where the presentation can act on the turn before the
    // next picture is drawn.
    presentation_->pump(*app_);
    frame();  // the driver takes the window's new size at the swap
    const PngImage img = frame();
    ASSERT_EQ(img.width, 240);
    ASSERT_EQ(img.height, 320);
    // Laid out again for the turned screen: the bar spans the new width along the bottom, the square
    // sits in the new top-right corner.
    EXPECT_EQ(at(img, 2, 317), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(img, 237, 317), glm::ivec3(255, 0, 0));
    // Row 200 is 120 pixels above the bottom edge, clear of both the bar and the corner square, so
    // the camera's background must show.
    EXPECT_EQ(at(img, 120, 200), glm::ivec3(255, 255, 255));
    EXPECT_EQ(at(img, 236, 3), glm::ivec3(0, 0, 255));
}

// Programs whose sources are broken on purpose, as a driver that refuses a shader would leave them.
class BrokenShaders : public GlRender {
protected:
    // Appends a line that cannot compile to the fragment source of the programs labelled "lit" and
    // "ui" and leaves the others as they are. The renderer and the UI each have a filter of their
    // own, so both must be set, and before the window opens. The lambda captures nothing, so the
    // copies stay valid after this method returns.
    void before_open(App& app) override {
        auto breaker = [](const std::string& label, std::string&, std::string& fragment) {
            if (label == "lit" || label == "ui") fragment += "\nthis is not GLSL\n";
        };
        app.system<Renderer>().shader_filter = breaker;
        app.system<UiSystem>().shader_filter = breaker;
    }
};

TEST_F(BrokenShaders, OneWarningEachAndMagentaWhereTheyWouldDraw) {
    ASSERT_TRUE(load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                       "backgroundColor": "#ffffff"}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light"}]},
      {"name": "Box", "components": [{"type": "ProceduralMesh", "shape": "Box", "size": [2, 2, 2]},
                                     {"type": "MeshRenderer", "material": {"color": "#2040ff"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Chip", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300]},
          {"type": "Image", "color": "#20c040"}]}]}]})"))
        << app_->scenes().last_error();
    // Two frames are drawn so that a warning repeated on every frame would push the counts below
    // past one.
    frame();
    const PngImage img = frame();
    EXPECT_EQ(at(img, 5, 5), glm::ivec3(255, 255, 255));        // the background still clears
    EXPECT_EQ(at(img, 160, 120), glm::ivec3(255, 0, 255));      // the lit box
    EXPECT_EQ(at(img, 10, 235), glm::ivec3(255, 0, 255));       // the UI chip in the bottom-left corner
    EXPECT_EQ(app_->log().count("Shader \"lit\" does not compile"), 1);
    EXPECT_EQ(app_->log().count("Shader \"ui\" does not compile"), 1);
    // The total of 2 is one "lit" and one "ui" warning; a third would mean that some other program
    // failed as well.
    EXPECT_EQ(app_->log().count("does not compile"), 2) << "no other program is broken";
}

}  // namespace
}  // namespace sy
