// The menu screens as shipped, in a real window (under Xvfb): once a screen's opening animations are over
// and nobody touches it, it stands still, so its frames are neither drawn nor swapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/ui/animator.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

class MenusAtRest : public MenuTest {
protected:
    AppOptions options() override {
        AppOptions o = MenuTest::options();
        o.headless = false;
        o.window_width = 320;
        o.window_height = 180;
        return o;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        MenuTest::SetUp();
        presentation_ = make_sdl_presentation();
        std::string err;
        ASSERT_TRUE(presentation_->open(app(), err)) << err;
    }
    void TearDown() override {
        app_.reset();
        presentation_.reset();
    }
    // Steps and presents `seconds` of frames as the runner does; returns how many were drawn.
    int frames(double seconds) {
        int drawn = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            presentation_->pump(app());
            app().step_frame();
            presentation_->present(app(), "");
            drawn += app().system<Renderer>().frame_drawn() ? 1 : 0;
        }
        return drawn;
    }
    // After the opening animations (a few seconds), the screen draws next to nothing in the next five
    // seconds: a promoted game's banner turning to the next game is one frame every few seconds, while
    // anything that moves for good draws all 300.
    void expect_rest(const std::string& screen, double opening = 7.0) {
        const int opening_frames = frames(opening);
        EXPECT_GT(opening_frames, 0) << screen << ": the screen was drawn";
        EXPECT_LE(frames(5.0), 3) << screen << ": something on the screen never stops changing";
    }
    std::unique_ptr<Presentation> presentation_;
};

TEST_F(MenusAtRest, TheHubWithItsFirstLaunchWindowsTheCalendarAndTheModePanel) {
    open_hub();
    ASSERT_TRUE(active("Canvas/WelcomePanel")) << "a fresh data folder opens the welcome card";
    expect_rest("the hub with the welcome card up");

    ASSERT_TRUE(click("Canvas/WelcomePanel/Card/Claim"));
    EXPECT_GT(frames(1.0), 30) << "the claim closes the card and the Play button asks for attention again";
    auto* pulse = obj("Canvas/Play")->get_component<Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_FALSE(pulse->resting());
    expect_rest("the calendar after the claim");

    for (const char* panel : {"Canvas/DailyPanel", "Canvas/ProfileAskPanel"})
        if (active(panel)) ASSERT_TRUE(click(std::string(panel) + (std::string(panel) == "Canvas/DailyPanel" ? "/Card/Close" : "/Card/Later")));
    expect_rest("the bare hub");

    ASSERT_TRUE(click("Canvas/Play"));
    ASSERT_TRUE(active("Canvas/ModePanel"));
    expect_rest("the mode panel");
}

TEST_F(MenusAtRest, TheGarageAndTheLevelGrid) {
    ASSERT_TRUE(load_scene("PlayerSelection")) << app().scenes().last_error();
    // The billboard by the road scrolls to its next picture every few seconds (an advert, as in a real
    // showroom): its first scroll ends 10.5 s in, the next starts at 16.5 s. The turntable turns the car for
    // its first 5 s.
    expect_rest("the garage", 10.7);
    ASSERT_TRUE(click("Canvas/Next"));
    EXPECT_GT(frames(1.0), 30) << "the next car turns on the turntable";
    ASSERT_TRUE(load_scene("LevelSelection")) << app().scenes().last_error();
    expect_rest("the level grid");
}

// The first launch's consent dialog waits for the player: its car bobs as the screen opens, then stands.
TEST_F(MenusAtRest, TheConsentDialogWaitingForAnAnswer) {
    ASSERT_TRUE(load_scene("Consent")) << app().scenes().last_error();
    expect_rest("the consent dialog");
}

}  // namespace
}  // namespace sy::test
