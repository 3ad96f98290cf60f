#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/register_all.hpp"
#include "platform/runner.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// A window stand-in whose first frames are slow, as on a machine under load: it writes a marker file
// for each screenshot it is asked for.
class SlowPresentation : public Presentation {
public:
    explicit SlowPresentation(int* frames) : frames_(frames) {}
    bool open(App&, std::string&) override { return true; }
    bool pump(App&) override { return true; }
    void present(App&, const std::string& file) override {
        if (!file.empty()) std::ofstream(file) << "frame " << *frames_;
        if ((*frames_)++ < 2) std::this_thread::sleep_for(std::chrono::milliseconds(350));
    }

private:
    int* frames_;
};

TEST(Runner, ScreenshotsThatFallDueInOneLongFrameAreAllWritten) {
    test::TempDir tmp;
    int frames = 0;
    presentation_factory() = [&frames] { return std::make_unique<SlowPresentation>(&frames); };
    RunOptions o;
    o.app.headless = false;
    o.app.data_dir = tmp.path();
    o.app.log_to_stderr = false;
    o.start_scene = "UiSample";
    o.seconds = 1.0;
    // Times 0.4 and 0.5 both pass inside the second frame (0.35 s to 0.7 s).
    o.screenshots = {{0.4, tmp.file("a.txt")}, {0.5, tmp.file("b.txt")}, {0.9, tmp.file("c.txt")}};
    const int rc = run(o, register_all_types);
    presentation_factory() = nullptr;
    ASSERT_EQ(rc, 0);
    for (const char* f : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(std::filesystem::exists(tmp.file(f))) << f;
    std::ifstream a(tmp.file("a.txt")), b(tmp.file("b.txt"));
    std::string fa, fb;
    std::getline(a, fa);
    std::getline(b, fb);
    EXPECT_EQ(fa, fb) << "both show the same frame";
}

// A window whose swap returns at once, as under Xvfb: the loop sleeps out each frame instead of
// spinning through hundreds a second.
class CountingPresentation : public Presentation {
public:
    explicit CountingPresentation(int* frames) : frames_(frames) {}
    bool open(App&, std::string&) override { return true; }
    bool pump(App&) override { return true; }
    void present(App&, const std::string&) override { ++*frames_; }

private:
    int* frames_;
};

TEST(Runner, FramesArePacedToTheTargetRateWhenTheSwapDoesNotWait) {
    test::TempDir tmp;
    int frames = 0;
    presentation_factory() = [&frames] { return std::make_unique<CountingPresentation>(&frames); };
    RunOptions o;
    o.app.headless = false;
    o.app.data_dir = tmp.path();
    o.app.log_to_stderr = false;
    o.start_scene = "UiSample";
    o.seconds = 0.5;
    const int rc = run(o, register_all_types);
    presentation_factory() = nullptr;
    ASSERT_EQ(rc, 0);
    // At most the limit of a little over 60 a second; a busy machine only makes fewer.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 34);
}

}  // namespace
}  // namespace sy
