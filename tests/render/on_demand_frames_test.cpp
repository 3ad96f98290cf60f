// On-demand frames in a real window (under Xvfb): a frame that would show what the window shows already
// is neither drawn nor swapped, while the game keeps running; anything that changes the picture draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/register_all.hpp"
#include "core/delayed_counter.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_api.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/runner.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/animator.hpp"
#include "tests/render/shown_window.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Counts its updates: the game runs whether frames are drawn or not.
class Ticker : public Behaviour {
public:
    int updates = 0;
    void update() override { ++updates; }
    static void describe(Describe<Ticker>&) {}
};

// A window of 320x240 units-to-pixels 1:6: a camera on a plain background, a panel, a counting number, a
// button that lights up under the mouse, a square that can pulse and a particle effect that is off.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -10],
   "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#203040"}]},
  {"name": "Clock", "components": [{"type": "Ticker"}]},
  {"name": "Sparks", "active": false, "components": [{"type": "ParticleSystem", "rateOverTime": 60, "startLifetime": [1, 1],
                                                      "startSize": [0.5, 0.5], "startSpeed": [2, 2]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [60, 60], "sizeDelta": [600, 600]},
      {"type": "Image", "color": "#e8a020"}]},
    {"name": "Number", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [400, 200]},
      {"type": "Text", "text": "0", "fontSize": 120},
      {"type": "Animator", "defaultState": "Idle", "states": [{"name": "Idle"},
        {"name": "BLINK", "clip": "Pulse", "duration": 0.12, "amplitude": 0.08, "loop": false, "next": "Idle"}]},
      {"type": "DelayedCounter", "textUi": "Canvas/Number", "animator": "Canvas/Number", "countingDelay": 0.05}]},
    {"name": "Square", "components": [
      {"type": "RectTransform", "anchorMin": [0.75, 0.25], "anchorMax": [0.75, 0.25], "sizeDelta": [200, 200]},
      {"type": "Image", "color": "#40a0ff"},
      {"type": "Animator", "defaultState": "Still", "states": [{"name": "Still"},
        {"name": "Pulse", "clip": "Pulse", "duration": 1.0, "amplitude": 0.1, "loop": true}]}]},
    {"name": "Hover", "components": [
      {"type": "RectTransform", "anchorMin": [0.75, 0.75], "anchorMax": [0.75, 0.75], "sizeDelta": [300, 200]},
      {"type": "Image", "color": "#ffffff"},
      {"type": "Button", "normalColor": "#ffffff", "highlightedColor": "#ff0000"}]}]}]})";

class OnDemandFrames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        AppOptions o;
        o.headless = false;
        o.data_dir = tmp_.path();
        o.log_to_stderr = std::getenv("SY_TEST_LOG") != nullptr;
        o.window_width = 320;
        o.window_height = 180;
        presentation_ = make_sdl_presentation();
        app_ = std::make_unique<App>(o);
        register_all_types(app_->types());
        app_->types().add<Ticker>("Ticker");
        std::string err;
        ASSERT_TRUE(presentation_->open(*app_, err)) << err;
        ASSERT_TRUE(app_->scenes().load_json_now(nlohmann::json::parse(kScene), "OnDemand")) << app_->scenes().last_error();
        renderer_ = &app_->system<Renderer>();
        app_->input().mouse_move({5, 5});  // over nothing
        ASSERT_TRUE(settle()) << "the first frames draw; the picture then stands still";
    }
    // Steps until ten frames in a row were not drawn (the X server's own window events, which may come
    // late on a busy machine, draw frames too); false if that never happens within ten seconds.
    bool settle() {
        for (int i = 0, still = 0; i < 600; ++i) {
            still = frames_the_game_drew(1) == 0 ? still + 1 : 0;
            if (still == 10) return true;
        }
        return false;
    }
    void TearDown() override {
        app_.reset();
        presentation_.reset();
    }
    // Steps and presents `n` frames as the runner does; returns how many were drawn.
    int frames(int n, const std::function<void()>& each = {}) { return step_frames(n, each, true); }
    // The same, counting only the frames the game drew of its own accord: a frame that the window asked for
    // (the X server's exposure when another test's window over this one goes away) says nothing of what the
    // game changed.
    int frames_the_game_drew(int n) { return step_frames(n, {}, false); }
    int step_frames(int n, const std::function<void()>& each, bool count_window_asked) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            if (each) each();
            presentation_->pump(*app_);
            const bool asked = renderer_->redraw_requested();
            app_->step(1.0 / 60.0);
            presentation_->present(*app_, "");
            drawn += renderer_->frame_drawn() && (count_window_asked || !asked) ? 1 : 0;
        }
        return drawn;
    }
    PngImage shot(const std::string& name) {
        presentation_->pump(*app_);
        app_->step(1.0 / 60.0);
        last_shot_drawn_ = renderer_->frame_drawn();
        presentation_->present(*app_, tmp_.file(name));
        PngImage img;
        std::string err;
        EXPECT_TRUE(read_png(tmp_.file(name), img, err)) << err;
        return img;
    }
    static glm::ivec3 at(const PngImage& img, int x, int y_from_top) {
        const size_t i = (static_cast<size_t>(y_from_top) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    }
    GameObject* obj(const std::string& path) { return app_->find_by_path(path, true); }
    // What the window's back buffer holds now (rows from the bottom).
    static std::vector<std::uint8_t> window_pixels() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (epoxy_is_desktop_gl()) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no transparency
        return px;
    }
    // Steps and presents one frame, then checks what the window was given against a whole redraw of the
    // same frame, pixel for pixel: the window keeps its last picture where a frame presented only parts.
    // Where the X server can show the window (no other test's window over it), what it shows is checked
    // too. Returns the areas the frame redrew (nothing: all).
    std::optional<std::vector<glm::ivec4>> frame_equal_to_full_redraw() {
        if (given_.empty()) renderer_->request_redraw();  // start from a whole picture
        presentation_->pump(*app_);
        window_asked_ = renderer_->redraw_requested();
        app_->step(1.0 / 60.0);
        const std::optional<std::vector<glm::ivec4>> area = renderer_->last_redrawn_areas();
        const std::optional<std::vector<glm::ivec4>> parts = renderer_->presented_areas();
        const bool drawn = renderer_->frame_drawn();
        if (drawn) {
            const std::vector<std::uint8_t> back = window_pixels();
            if (!parts) given_ = back;
            else
                for (const glm::ivec4& r : *parts)
                    for (int y = r.y; y < r.y + r.w; ++y)
                        std::copy_n(back.begin() + (y * 320 + r.x) * 4, r.z * 4, given_.begin() + (y * 320 + r.x) * 4);
        }
        presented_parts_ += parts ? 1 : 0;
        presentation_->present(*app_, "");
        if (drawn) {
            const std::vector<std::uint8_t> shown = test::shown_window_pixels(SDL_GL_GetCurrentWindow());
            renderer_->redraw_frame();
            const std::vector<std::uint8_t> full = window_pixels();
            EXPECT_TRUE(given_ == full) << "the window was given other pixels than a whole redraw of the same frame";
            if (!shown.empty()) {
                ++seen_on_screen_;
                EXPECT_TRUE(shown == full) << "the window shows other pixels than a whole redraw of the same frame";
            }
        }
        return area;
    }
    // A pulsing square redraws only around itself, and each such picture equals a whole redraw of its
    // frame; a change elsewhere (a hover far away, the camera's background) is drawn right too.
    void small_changes_redraw_only_there() {
        obj("Canvas/Square")->get_component<Animator>()->play("Pulse");
        // The X server's own window events make a frame draw in whole now and then (more often on a busy
        // machine), so the pulse runs until fifteen frames redrew a part, within three times as many.
        int parts = 0;
        for (int i = 0; i < 45 && parts < 15; ++i) {
            const auto areas = frame_equal_to_full_redraw();
            if (!areas) continue;
            ++parts;
            // The square sits around (240, 45) of the 320x180 window and is about 33 pixels wide.
            ASSERT_EQ(areas->size(), 1u);
            const glm::ivec4 area = areas->front();
            EXPECT_LE(area.z * area.w, 60 * 60) << "only around the square";
            EXPECT_LE(area.x, 240);
            EXPECT_GE(area.x + area.z, 240);
            EXPECT_LE(area.y, 45);
            EXPECT_GE(area.y + area.w, 45);
        }
        EXPECT_GE(parts, 15) << "the frames of a pulse redraw a part of the screen";
        // Shown without a swap where the context can (GLX with GLX_MESA_copy_sub_buffer; the EGL of Mesa's software
        // driver under X cannot, and swaps the whole window).
        if (renderer_->presents_parts()) EXPECT_EQ(presented_parts_, parts) << "and show only that part";
        else EXPECT_EQ(presented_parts_, 0);
    
        struct Case {
            const char* what;
            std::function<void()> change;
            bool part;     // whether the frame redraws only parts
            size_t rects;  // how many, when it matters
        };
        const Case cases[] = {
            {"a hover far from the square", [this] { app_->input().mouse_move({240, 135}); }, true, 2},
            {"the hover ends", [this] { app_->input().mouse_move({5, 5}); }, true, 0},
            {"the camera's background", [this] { obj("Cam")->get_component<Camera>()->backgroundColor = Color{0.9f, 0.1f, 0.1f, 1.0f}; }, false, 0},
            {"the panel slides", [this] { app_->system<Tweens>().move(*obj("Canvas/Panel"), {200, 100, 0}, 0.1f); }, true, 0},
            {"the panel grows over most of the screen", [this] { app_->system<Tweens>().scale(*obj("Canvas/Panel"), 3.0f, 0.001f); }, false, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.change();
            const auto areas = frame_equal_to_full_redraw();
            // A frame the window asked for draws in whole, whatever changed.
            if (c.part && !window_asked_) EXPECT_TRUE(areas.has_value()) << "a part of the screen";
            if (areas && c.rects) EXPECT_EQ(areas->size(), c.rects) << "the square and the button, each on its own";
            if (!c.part) EXPECT_FALSE(areas.has_value()) << "a change of the 3D picture or of a large area redraws it all";
            for (int i = 0; i < 8; ++i) frame_equal_to_full_redraw();
        }
    }
    std::vector<std::uint8_t> given_;  // what the window was given so far (rows from the bottom)
    int seen_on_screen_ = 0;           // frames whose picture was read back from the X server
    bool window_asked_ = false;        // whether the last checked frame was asked for by the window
    int presented_parts_ = 0;  // frames that showed only the parts they redrew

    test::TempDir tmp_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<App> app_;
    Renderer* renderer_ = nullptr;
    bool last_shot_drawn_ = true;
};

TEST_F(OnDemandFrames, AStillSceneIsDrawnOnceAndThenNotForASecondWhileTheGameRuns) {
    auto* ticker = obj("Clock")->get_component<Ticker>();
    const int updates = ticker->updates;
    EXPECT_EQ(frames_the_game_drew(60), 0);
    EXPECT_EQ(ticker->updates, updates + 60) << "behaviours update on every frame, drawn or not";
    EXPECT_GT(renderer_->last_record_size(), 0u);
}

// Each of these changes the picture over the next half second, so frames are drawn; once it is over,
// the frames stand still again.
TEST_F(OnDemandFrames, EveryKindOfChangeDrawsFrames) {
    struct Case {
        const char* what;
        std::function<void()> start;
        int at_least;  // of 30 frames
    };
    const Case cases[] = {
        {"a tween", [this] { app_->system<Tweens>().scale(*obj("Canvas/Panel"), 1.3f, 0.5f); }, 25},
        {"a counting number", [this] { obj("Canvas/Number")->get_component<DelayedCounter>()->StartCounting(0, 8); }, 8},
        {"an animator", [this] { obj("Canvas/Square")->get_component<Animator>()->play("Pulse"); }, 25},
        {"a particle effect", [this] { obj("Sparks")->set_active(true); }, 25},
        {"a moving camera", [this] { app_->system<Tweens>().move(*obj("Cam"), {2, 1, -10}, 0.5f); }, 25},
        {"a hover", [this] { app_->input().mouse_move({240, 135}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        EXPECT_GE(frames(30), c.at_least);
    }
    // Everything above has ended or been stopped: still again.
    obj("Canvas/Square")->get_component<Animator>()->play("Still");
    obj("Sparks")->set_active(false);
    EXPECT_TRUE(settle());
}

// The scene draws only a clear colour and UI, so its first frames compiled none of the 3D programs; soon after
// the start they are compiled one a frame (no level stalls later on its first flame or sky), drawing nothing.
TEST_F(OnDemandFrames, TheProgramsNoFrameNeededAreCompiledSoonAfterTheStart) {
    frames(60);
    EXPECT_EQ(renderer_->programs_waiting(), 0);
    EXPECT_TRUE(settle()) << "compiling draws no frame";
}

TEST_F(OnDemandFrames, AWindowEventOrATurnOfTheScreenDrawsTheNextFrame) {
    ASSERT_EQ(frames_the_game_drew(5), 0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    EXPECT_EQ(frames(1), 1);
    EXPECT_TRUE(settle());
    app_->device().set_orientation(Orientation::Portrait);
    EXPECT_GE(frames(3), 1);
}

TEST_F(OnDemandFrames, AScreenshotOfASkippedFrameShowsThePicture) {
    ASSERT_EQ(frames_the_game_drew(5), 0);
    const PngImage skipped = shot("skipped.png");
    EXPECT_FALSE(last_shot_drawn_) << "the frame itself was not drawn";
    renderer_->request_redraw();
    const PngImage drawn = shot("drawn.png");
    EXPECT_TRUE(last_shot_drawn_);
    ASSERT_EQ(skipped.width, 320);
    EXPECT_EQ(at(skipped, 5, 5), glm::ivec3(0x20, 0x30, 0x40)) << "background";
    EXPECT_EQ(at(skipped, 40, 140), glm::ivec3(0xe8, 0xa0, 0x20)) << "panel";
    EXPECT_EQ(skipped.rgba, drawn.rgba) << "the same picture as a drawn frame";
    EXPECT_TRUE(settle()) << "and the frames after it stand still again";
}

TEST_F(OnDemandFrames, AChangeInASmallPartOfTheScreenRedrawsOnlyThatPart) { small_changes_redraw_only_there(); }

// Through GLX (which SDL uses when asked, or where EGL does not work) the parts are shown without a swap.
class OnDemandFramesOnGlx : public OnDemandFrames {
protected:
    void SetUp() override {
        setenv("SDL_VIDEO_X11_FORCE_EGL", "0", 1);
        OnDemandFrames::SetUp();
    }
    void TearDown() override {
        OnDemandFrames::TearDown();
        unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    }
};

TEST_F(OnDemandFramesOnGlx, AChangeInASmallPartOfTheScreenIsShownWithoutASwap) {
    if (!renderer_->presents_parts()) GTEST_SKIP() << "this GLX has no GLX_MESA_copy_sub_buffer";
    small_changes_redraw_only_there();
}

// A screenshot of a frame that redrew only a part writes the whole right picture.
TEST_F(OnDemandFrames, AScreenshotOfAPartRedrawShowsTheWholePicture) {
    obj("Canvas/Square")->get_component<Animator>()->play("Pulse");
    for (int i = 0; i < 5; ++i) frame_equal_to_full_redraw();
    // A late window event from the X server may make a frame draw in whole: shoot again until one redrew parts.
    PngImage img = shot("part.png");
    for (int i = 0; i < 30 && !renderer_->last_redrawn_areas(); ++i) img = shot("part.png");
    ASSERT_TRUE(last_shot_drawn_);
    ASSERT_TRUE(renderer_->last_redrawn_areas().has_value()) << "the frame redrew a part";
    renderer_->redraw_frame();
    const std::vector<std::uint8_t> full = window_pixels();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(full.size(), img.rgba.size());
    // The file's rows go from the top, the window's from the bottom; the window has no transparency.
    bool same = true;
    for (int y = 0; y < img.height && same; ++y)
        for (int x = 0; x < img.width && same; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t f = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(k);
                const size_t w = (static_cast<size_t>(img.height - 1 - y) * 320 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(k);
                same = same && img.rgba[f] == full[w];
            }
    EXPECT_TRUE(same) << "the screenshot equals a whole redraw of its frame";
    EXPECT_EQ(at(img, 5, 5), glm::ivec3(0x20, 0x30, 0x40)) << "background";
    EXPECT_EQ(at(img, 40, 140), glm::ivec3(0xe8, 0xa0, 0x20)) << "panel";
    EXPECT_EQ(at(img, 240, 180 - 45), glm::ivec3(0x40, 0xa0, 0xff)) << "the square";
}

// A window stand-in around the real one: counts presented frames, so the loop's rate shows.
class CountingPresentation : public Presentation {
public:
    explicit CountingPresentation(int* presented) : inner_(make_sdl_presentation()), presented_(presented) {}
    bool open(App& app, std::string& error) override { return inner_->open(app, error); }
    bool pump(App& app) override { return inner_->pump(app); }
    void present(App& app, const std::string& file) override {
        inner_->present(app, file);
        ++*presented_;
    }

private:
    std::unique_ptr<Presentation> inner_;
    int* presented_;
};

// Frames that are not drawn do not make the loop spin: it still sleeps to the target rate.
TEST(OnDemandRunner, AStillScreenIsStillPacedToTheTargetRate) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    test::TempDir tmp;
    int presented = 0;
    presentation_factory() = [&presented] { return std::make_unique<CountingPresentation>(&presented); };
    RunOptions o;
    o.app.headless = false;
    o.app.data_dir = tmp.path();
    o.app.log_to_stderr = false;
    o.app.window_width = 320;
    o.app.window_height = 180;
    o.start_scene = "UiSample";
    o.seconds = 1.0;
    const int rc = run(o, register_all_types);
    presentation_factory() = nullptr;
    ASSERT_EQ(rc, 0);
    EXPECT_GT(presented, 0);
    EXPECT_LE(presented, 64) << "a little over 60 a second at most";
}

}  // namespace
}  // namespace sy
