#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/register_all.hpp"
#include "platform/render/png_io.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/app_fixture.hpp"

// Last: the X11 headers these bring define names (None, Bool, Status) the engine's headers use.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace sy {
namespace {

// Which window-system interface the window's context came through, and that it draws. Each case sets
// the environment before SDL starts, so each runs in a process of its own (as ctest runs them).
class WindowContext : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    }
    void TearDown() override {
        app_.reset();
        presentation_.reset();
        ::unsetenv("SDL_VIDEO_EGL_DRIVER");
        ::unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    }
    void open() {
        AppOptions o;
        o.headless = false;
        o.data_dir = tmp_.path();
        o.log_to_stderr = false;
        o.window_width = 320;
        o.window_height = 240;
        presentation_ = make_sdl_presentation();
        app_ = std::make_unique<App>(o);
        register_all_types(app_->types());
        std::string err;
        ASSERT_TRUE(presentation_->open(*app_, err)) << err;
    }
    bool through_egl() const { return eglGetCurrentContext() != EGL_NO_CONTEXT; }
    bool through_glx() const { return glXGetCurrentContext() != nullptr; }
    // The centre pixel of a frame of a scene cleared to #3366cc.
    glm::ivec3 drawn_colour() {
        EXPECT_TRUE(app_->scenes().load_json_now(nlohmann::json::parse(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
                                                                "backgroundColor": "#3366cc"}]}]})"),
                                                 "T"));
        app_->step(1.0 / 60.0);
        const std::string file = tmp_.file("frame.png");
        presentation_->present(*app_, file);
        PngImage img;
        std::string err;
        EXPECT_TRUE(read_png(file, img, err)) << err;
        if (img.rgba.empty()) return {};
        const size_t i = (static_cast<size_t>(img.height / 2) * static_cast<size_t>(img.width) + static_cast<size_t>(img.width / 2)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    }

    test::TempDir tmp_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<App> app_;
};

TEST_F(WindowContext, ComesThroughEglAndDraws) {
    open();
    EXPECT_TRUE(through_egl());
    EXPECT_FALSE(through_glx());
    EXPECT_EQ(drawn_colour(), glm::ivec3(0x33, 0x66, 0xcc));
}

TEST_F(WindowContext, WithoutAWorkingEglTheWindowOpensThroughGlx) {
    ::setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    open();
    EXPECT_TRUE(through_glx());
    EXPECT_EQ(drawn_colour(), glm::ivec3(0x33, 0x66, 0xcc));
    EXPECT_EQ(app_->log().count_level(LogLevel::Warning), 0);
}

TEST_F(WindowContext, APlayersOwnChoiceOfGlxIsKept) {
    ::setenv("SDL_VIDEO_X11_FORCE_EGL", "0", 1);
    open();
    EXPECT_TRUE(through_glx());
    EXPECT_FALSE(through_egl());
}

}  // namespace
}  // namespace sy
