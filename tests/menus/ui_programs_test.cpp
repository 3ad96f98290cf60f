// The UI's short programs (pictures, glyphs and flat quads without rounded corners or a radial fill) draw
// the menus exactly as the full program does, pixel for pixel, in a real window (under Xvfb); flat rounded
// quads split into a plain middle and a rounded border draw what the single quads drew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_api.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

class ShortUiPrograms : public MenuTest {
protected:
    AppOptions options() override {
        AppOptions o = MenuTest::options();
        o.headless = false;
        o.window_width = 640;
        o.window_height = 360;
        return o;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        MenuTest::SetUp();
        presentation_ = make_sdl_presentation();
        std::string err;
        ASSERT_TRUE(presentation_->open(app(), err)) << err;
        app().system<UiSystem>().short_programs_after = 0;  // from the first frame, to compare them
    }
    void TearDown() override {
        app_.reset();
        presentation_.reset();
    }
    // This frame's picture drawn again in whole, with or without the short programs (rows from the bottom).
    std::vector<std::uint8_t> picture(bool short_programs) {
        app().system<UiSystem>().short_programs = short_programs;
        return picture();
    }
    std::vector<std::uint8_t> picture() {
        app().system<Renderer>().redraw_frame();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
        std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (epoxy_is_desktop_gl()) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    void expect_same(const std::string& screen) {
        const std::vector<std::uint8_t> full = picture(false);
        const std::vector<std::uint8_t> fast = picture(true);
        int differ = 0;
        for (size_t i = 0; i < full.size(); ++i) differ += full[i] != fast[i];
        EXPECT_EQ(differ, 0) << screen << ": bytes that differ from the full program's picture";
        app().system<UiSystem>().short_programs = true;
    }
    // The same frame with the rounded quads split and whole: the split's cells interpolate their corner
    // values over smaller triangles, so a smoothed edge pixel may round one level the other way.
    void expect_same_split(const std::string& screen) {
        UiSystem& ui = app().system<UiSystem>();
        ui.split_rounded = false;
        ui.build_draw_list();
        const std::vector<std::uint8_t> whole = picture();
        const int whole_quads = ui.last_quad_count();
        ui.split_rounded = true;
        ui.build_draw_list();
        const std::vector<std::uint8_t> split = picture();
        EXPECT_GT(ui.last_quad_count(), whole_quads) << screen << ": no rounded quad was split";
        int differ = 0, worst = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            const int d = std::abs(int(whole[i]) - int(split[i]));
            differ += d != 0;
            worst = std::max(worst, d);
        }
        EXPECT_LE(worst, 1) << screen;
        EXPECT_LE(differ, static_cast<int>(whole.size() / 200)) << screen << ": bytes that differ by one level";
    }
    std::unique_ptr<Presentation> presentation_;
};

TEST_F(ShortUiPrograms, DrawTheHubItsWindowsAndTheModePanelToTheBit) {
    open_hub();
    app().step_frames(6);  // the welcome card still popping in: scaled, half faded
    expect_same("the hub with the welcome card popping in");
    app().step_seconds(1.0);
    expect_same("the welcome card over the calendar");
    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    app().step_seconds(1.0);
    expect_same("the calendar, its day card pulsing");
    for (const char* panel : {"Canvas/DailyPanel", "Canvas/ProfileAskPanel"})
        if (GameObject* p = obj(panel)) p->set_active(false);
    ASSERT_TRUE(click("Canvas/Play"));
    app().step_seconds(0.5);
    expect_same("the mode panel");
}

TEST_F(ShortUiPrograms, SplitRoundedQuadsDrawTheHubItsWindowsAndTheModePanelAsWholeOnes) {
    open_hub();
    app().step_frames(6);
    expect_same_split("the hub with the welcome card popping in");
    app().step_seconds(1.0);
    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    app().step_seconds(1.0);
    expect_same_split("the calendar, its day card pulsing");
    for (const char* panel : {"Canvas/DailyPanel", "Canvas/ProfileAskPanel"})
        if (GameObject* p = obj(panel)) p->set_active(false);
    ASSERT_TRUE(click("Canvas/Play"));
    app().step_seconds(0.5);
    expect_same_split("the mode panel");
}

TEST_F(ShortUiPrograms, PicturesLetGoOfTheirPixelsOnceUploadedAndAreReadAgainForANewTexture) {
    open_hub();
    app().step_seconds(1.0);
    const std::vector<std::uint8_t> before = picture();
    TextureCache& textures = app().system<UiSystem>().textures();
    const int id = textures.picture("textures/ui/coin.png");
    ASSERT_NE(textures.get(id), nullptr);
    ASSERT_FALSE(textures.get(id)->failed);
    EXPECT_NE(textures.get(id)->gl_name, 0u) << "the hub draws the coin";
    EXPECT_TRUE(textures.get(id)->pixels.empty()) << "the driver holds the pixels; no second copy";
    // The GL textures go (as with a lost context) and are made again from the files.
    textures.release_gl();
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(textures.get(id)->pixels.empty());
    EXPECT_FALSE(log_has("cannot be loaded again"));
}

TEST_F(ShortUiPrograms, TheFirstFramesWaitForOneProgramAndTheShortOnesComeLater) {
    // A software driver compiles a program when it first draws with it: the start-up frames use one.
    UiSystem& ui = app().system<UiSystem>();
    ui.short_programs_after = 30;
    open_hub();
    app().step_frames(2);
    EXPECT_EQ(ui.last_programs(), 1);
    app().system<Renderer>().on_demand_frames = false;
    app().step_frames(40);
    EXPECT_GT(ui.last_programs(), 1) << "the short programs are in use";
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sy::test
