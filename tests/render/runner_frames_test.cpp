#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/register_all.hpp"
#include "platform/runner.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// A window stand-in whose swap returns at once, as under Xvfb. It counts frames, may make the first few
// slow (a machine under load), and writes a marker file for each screenshot it is asked for.
class FakePresentation : public Presentation {
public:
    FakePresentation(int* frames, int slow_frames) : frames_(frames), slow_frames_(slow_frames) {}
    bool open(App&, std::string&) override { return true; }
    bool pump(App&) override { return true; }
    void present(App&, const std::string& file) override {
        if (!file.empty()) std::ofstream(file) << "frame " << *frames_;
        if ((*frames_)++ < slow_frames_) std::this_thread::sleep_for(std::chrono::milliseconds(350));
    }

private:
    int* frames_;
    int slow_frames_;
};

// Runs UiSample in the fake window for `seconds`; returns the exit status.
int run_windowed(const test::TempDir& tmp, double seconds, int slow_frames, int& frames, std::vector<Screenshot> shots = {}) {
    presentation_factory() = [&frames, slow_frames] { return std::make_unique<FakePresentation>(&frames, slow_frames); };
    RunOptions o;
    o.app.headless = false;
    o.app.data_dir = tmp.path();
    o.app.log_to_stderr = false;
    o.start_scene = "UiSample";
    o.seconds = seconds;
    o.screenshots = std::move(shots);
    const int rc = run(o, register_all_types);
    presentation_factory() = nullptr;
    return rc;
}

TEST(Runner, ScreenshotsThatFallDueInOneLongFrameAreAllWritten) {
    test::TempDir tmp;
    int frames = 0;
    // Times 0.4 and 0.5 both pass inside the second frame (0.35 s to 0.7 s).
    ASSERT_EQ(run_windowed(tmp, 1.0, 2, frames, {{0.4, tmp.file("a.txt")}, {0.5, tmp.file("b.txt")}, {0.9, tmp.file("c.txt")}}), 0);
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(std::filesystem::exists(tmp.file(f))) << f;
    std::ifstream a(tmp.file("a.txt")), b(tmp.file("b.txt"));
    std::string fa, fb;
    std::getline(a, fa);
    std::getline(b, fb);
    EXPECT_EQ(fa, fb) << "both show the same frame";
}

// The loop sleeps out each frame instead of spinning through hundreds a second.
TEST(Runner, FramesArePacedToTheTargetRateWhenTheSwapDoesNotWait) {
    test::TempDir tmp;
    int frames = 0;
    ASSERT_EQ(run_windowed(tmp, 0.5, 0, frames), 0);
    // At most the limit of a little over 60 a second; a busy machine only makes fewer.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 34);
}

// A window that takes as long to open as a busy machine's window and GL driver, and notes what the game
// had done by then and what its first shown frame held.
class SlowWindow : public Presentation {
public:
    std::string scene_at_open;
    bool welcome_in_first_frame = false;
    int frames = 0;
    bool open(App& app, std::string&) override {
        scene_at_open = app.scenes().active_name();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return true;
    }
    bool pump(App&) override { return true; }
    void present(App& app, const std::string&) override {
        if (frames++ == 0)
            if (GameObject* w = app.find_by_path("Canvas/WelcomePanel", true)) welcome_in_first_frame = w->active_in_hierarchy();
    }
};

TEST(Runner, ARunOnTheClockStartsItsFirstSceneWhileTheWindowOpens) {
    for (const bool fixed_step : {false, true}) {
        test::TempDir tmp;
        RunOptions o;
        o.app.headless = false;
        o.app.data_dir = tmp.path();
        o.app.log_to_stderr = false;
        o.start_scene = "MainMenu";
        o.seconds = 0.3;
        o.fixed_step = fixed_step;
        std::string scene_at_open;
        bool welcome = false;
        presentation_factory() = [&] {
            struct Noting : SlowWindow {
                std::string* scene;
                bool* welcome;
                ~Noting() override { *scene = scene_at_open, *welcome = welcome_in_first_frame; }
            };
            auto w = std::make_unique<Noting>();
            w->scene = &scene_at_open;
            w->welcome = &welcome;
            return w;
        };
        ASSERT_EQ(run(o, register_all_types), 0);
        presentation_factory() = nullptr;
        if (!fixed_step) {
            // The hub's 0.1 s real-time pause before a new player's welcome card ran while the window opened.
            EXPECT_EQ(scene_at_open, "MainMenu");
            EXPECT_TRUE(welcome) << "the welcome card is up in the first frame shown";
        } else {
            EXPECT_EQ(scene_at_open, "") << "a fixed-step run opens its window first and draws every frame";
            EXPECT_FALSE(welcome);
        }
    }
}

}  // namespace
}  // namespace sy
