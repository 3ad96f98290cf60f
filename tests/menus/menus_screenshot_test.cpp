// The menu screens in a real window (under Xvfb) at 1280x720 and 1920x1080: each draws what a player should
// see, in the same places at both sizes.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/pixels.hpp"

namespace sy {
namespace {

// The first-launch windows closed, so the hub itself shows.
constexpr const char* kBareHub = R"([{"t": 0.4, "click": "Canvas/DailyPanel/Card/Close"},
                                     {"t": 0.5, "click": "Canvas/WelcomePanel/Card/Claim"},
                                     {"t": 0.6, "click": "Canvas/ProfileAskPanel/Card/Later"}])";

// Each test launches the game binary as its own process, reads back the PNG it wrote and counts
// matching pixels in rectangles given as fractions. The parameter is the window width. Because
// areas are fractions and results are per thousand samples, one set of thresholds serves both
// widths.
class MenusScreenshot : public ::testing::TestWithParam<int> {
public:
    // The skip returns from SetUp at once and keeps the test body from running. The height follows
    // from the width at 16:9: 1280 gives 720 and 1920 gives 1080.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        w_ = GetParam();
        h_ = w_ * 9 / 16;
    }
    // A shot at `t`, taken again later (up to twice, each time twice as late) while `ready` says the screen
    // has not finished starting: on a loaded machine the first frames of a scene can take seconds.
    PngImage shot_when(const std::string& scene, double t, const std::string& timeline, bool (*ready)(MenusScreenshot&, const PngImage&)) {
        // `ready` is a plain function pointer, so the lambdas passed in cannot capture and get the
        // fixture as an argument instead.
        PngImage img = shot(scene, t, timeline);
        // With t = 2.0 the retries shoot at 4.0 and then 8.0. Both scale the original timeline by
        // two, so a click at 0.4 comes at 0.8 in either retry, well ahead of the shot. If `ready`
        // still says no, the last picture is returned and the caller's own checks report what is
        // lacking.
        for (int again = 0; again < 2 && !ready(*this, img); ++again) {
            t *= 2.0;
            img = shot(scene, t, scale_timeline(timeline, 2.0));
        }
        return img;
    }
    // The same timeline at a slower pace.
    static std::string scale_timeline(const std::string& timeline, double k) {
        // An empty string means no input at all; parsing it as JSON would throw.
        if (timeline.empty()) return timeline;
        nlohmann::json j = nlohmann::json::parse(timeline);
        for (auto& e : j) e["t"] = e["t"].get<double>() * k;
        return j.dump();
    }
    // Every shot of one test uses the same temporary folder for data, timeline and picture. A
    // retry therefore starts on whatever the launch before it saved there, and its picture takes
    // the same file name.
    PngImage shot(const std::string& scene, double t, const std::string& timeline = "") {
        std::string extra;
        if (!timeline.empty()) {
            test::write_text(tmp_.file("timeline.json"), timeline);
            extra = " --input " + tmp_.file("timeline.json");
        }
        const std::string file = tmp_.file(scene + ".png");
        std::string out;
        // The run lasts 0.2 s longer than the moment of the shot, so t = 2.0 asks for 2.2 seconds
        // and the picture is due before the end. The fixed seed and fixed step keep runs
        // comparable.
        const int rc = test::run_command(test::stuntyard_binary() + " --seed 12345 --fixed-step --start-scene " + scene + " --data-dir " + tmp_.path() + " --window " +
                                             std::to_string(w_) + "x" + std::to_string(h_) + " --seconds " + std::to_string(t + 0.2) +
                                             " --screenshot " + std::to_string(t) + ":" + file + extra,
                                         out);
        EXPECT_EQ(rc, 0) << out;
        PngImage img;
        std::string err;
        // These checks are EXPECT because ASSERT needs a function that returns void. The game's
        // output goes into the message, as the child process is otherwise silent in the report.
        EXPECT_TRUE(read_png(file, img, err)) << err << "\n" << out;
        return img;
    }
    // Pixels matching `pred` in a rectangle given as fractions of the picture (from the top-left).
    int count(const PngImage& img, double x0, double y0, double x1, double y1, bool (*pred)(Rgb)) {
        int n = 0;
        // Every second column of every second row is read, a quarter of the pixels; share()
        // divides by 4 for this reason, so the two must change together.
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); y += 2)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); x += 2) n += pred(pixel(img, x, y));
        return n;
    }
    // Matches per thousand sampled pixels of the rectangle, so both sizes compare alike.
    double share(const PngImage& img, double x0, double y0, double x1, double y1, bool (*pred)(Rgb)) {
        // For the PLAY button at 1280x720 the area is 0.28 * 1280 by 0.16 * 720, about 41288
        // pixels or 10322 samples. A share above 400 then needs some 4129 matching samples.
        const double samples = (x1 - x0) * img.width * (y1 - y0) * img.height / 4.0;
        return 1000.0 * count(img, x0, y0, x1, y1, pred) / samples;
    }
    // The colour tests compare channels with each other as well as with fixed limits, so a bright
    // grey or white does not pass as green, blue or red.
    static bool green(Rgb p) { return p.g > 150 && p.g > p.r + 60 && p.g > p.b + 40; }
    // The low limit on blue is what keeps white out. Green has no upper limit, so an orange such
    // as (255, 170, 60) also counts as yellow.
    static bool yellow(Rgb p) { return p.r > 200 && p.g > 160 && p.b < 110; }
    static bool blue(Rgb p) { return p.b > 180 && p.b > p.r + 80; }
    static bool red(Rgb p) { return p.r > 190 && p.r > p.g + 80 && p.r > p.b + 80; }
    static bool white(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
    test::TempDir tmp_;
    int w_ = 1280, h_ = 720;
};

TEST_P(MenusScreenshot, TheHubShowsTitlePlayProfileAndCoins) {
    // The readiness test is the PLAY button check repeated below with the same area and threshold;
    // keep the two equal, or a picture could be accepted as ready and then fail.
    const PngImage img = shot_when("MainMenu", 2.0, kBareHub, [](MenusScreenshot& t, const PngImage& i) {
        return t.share(i, 0.36, 0.56, 0.64, 0.72, green) > 400;
    });
    // A picture of the wrong width ends the test here, before shares of it are measured.
    ASSERT_EQ(img.width, w_);
    EXPECT_GT(share(img, 0.25, 0.28, 0.75, 0.47, yellow), 150) << "STUNTYARD in yellow";
    EXPECT_GT(share(img, 0.36, 0.56, 0.64, 0.72, green), 400) << "the big green PLAY button";
    EXPECT_GT(share(img, 0.02, 0.03, 0.09, 0.15, yellow), 60) << "the avatar's ring";
    EXPECT_GT(share(img, 0.72, 0.05, 0.78, 0.14, yellow), 200) << "the coin of the balance";
    EXPECT_GT(share(img, 0.76, 0.06, 0.88, 0.13, yellow), 30) << "the balance in yellow digits";
}

TEST_P(MenusScreenshot, TheModePanelShowsEightModesWithLocks) {
    // Drops the closing bracket of kBareHub and appends a fourth click, which works only while
    // that string ends in the bracket. The click at 0.8 follows the last window's closing at 0.6.
    const std::string timeline = std::string(kBareHub).substr(0, std::string(kBareHub).size() - 1) + R"(, {"t": 0.8, "click": "Canvas/Play"}])";
    const PngImage img = shot_when("MainMenu", 2.0, timeline, [](MenusScreenshot& t, const PngImage& i) {
        return t.share(i, 0.68, 0.55, 0.84, 0.85, blue) > 300;
    });
    // Orange needs its own range: green between 110 and 180 separates it from pure red below and
    // bright yellow above.
    EXPECT_GT(share(img, 0.16, 0.22, 0.32, 0.50, [](Rgb p) { return p.r > 200 && p.g > 110 && p.g < 180 && p.b < 90; }), 300)
        << "the orange career card top-left";
    EXPECT_GT(share(img, 0.34, 0.22, 0.49, 0.50, yellow), 6) << "the lock badge on GT stunts (small, at its icon's corner)";
    EXPECT_GT(share(img, 0.34, 0.40, 0.49, 0.52, [](Rgb p) { return p.r > 200 && p.g < 140 && p.b < 60; }), 100) << "its watch button";
    EXPECT_GT(share(img, 0.68, 0.55, 0.84, 0.85, blue), 300) << "the parking jam card";
}

TEST_P(MenusScreenshot, TheGarageShowsTheCarOnItsStandWithBarsAndPlay) {
    // No timeline is given, so the garage is shot without any input.
    const PngImage img = shot_when("PlayerSelection", 2.5, "", [](MenusScreenshot& t, const PngImage& i) {
        return t.share(i, 0.73, 0.83, 0.97, 0.95, green) > 400;
    });
    EXPECT_GT(share(img, 0.35, 0.40, 0.65, 0.70, red), 100) << "the red starter car on the stand";
    EXPECT_GT(share(img, 0.25, 0.65, 0.80, 0.95, yellow), 40) << "the stand's yellow ring";
    EXPECT_GT(share(img, 0.73, 0.83, 0.97, 0.95, green), 400) << "PLAY";
    EXPECT_GT(share(img, 0.12, 0.78, 0.32, 0.84, red), 60) << "the speed bar";
    EXPECT_GT(share(img, 0.40, 0.03, 0.60, 0.12, white), 60) << "the title";
}

TEST_P(MenusScreenshot, TheCareerGridShowsTheFirstLevelOpenAndTheRestLocked) {
    const PngImage img = shot_when("LevelSelection", 2.5, "", [](MenusScreenshot& t, const PngImage& i) {
        return t.share(i, 0.24, 0.26, 0.33, 0.41, blue) > 300;
    });
    EXPECT_GT(share(img, 0.24, 0.26, 0.33, 0.41, blue), 300) << "level 1, open";
    // Red must exceed blue by 50, so white or grey parts of the tile are not counted.
    EXPECT_GT(share(img, 0.35, 0.26, 0.44, 0.41, [](Rgb p) { return p.r > 200 && p.g > 120 && p.b < 150 && p.r > p.b + 50; }), 150)
        << "level 2 with the next-level picture";
    EXPECT_GT(share(img, 0.35, 0.31, 0.47, 0.43, yellow), 20) << "its lock";
    EXPECT_GT(share(img, 0.38, 0.08, 0.62, 0.2, [](Rgb p) { return p.r > 200 && p.g > 110 && p.g < 180 && p.b < 90; }), 300)
        << "the orange CAREER header";
}

TEST_P(MenusScreenshot, TheCalendarShowsSevenCardsAndTheClaimButton) {
    // Unlike kBareHub, this timeline has no click on the daily panel's Close, so the calendar is
    // still up at 1.5 s.
    const PngImage img = shot_when("MainMenu", 1.5, R"([{"t": 0.4, "click": "Canvas/WelcomePanel/Card/Claim"},
                                                       {"t": 0.5, "click": "Canvas/ProfileAskPanel/Card/Later"}])",
                                   [](MenusScreenshot& t, const PngImage& i) { return t.share(i, 0.39, 0.71, 0.61, 0.80, green) > 400; });
    EXPECT_GT(share(img, 0.15, 0.35, 0.25, 0.60, yellow), 300) << "day 1, available";
    EXPECT_GT(share(img, 0.75, 0.42, 0.85, 0.55, yellow), 50) << "the crown of day 7";
    EXPECT_GT(share(img, 0.39, 0.71, 0.61, 0.80, green), 400) << "CLAIM";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenusScreenshot, ::testing::Values(1280, 1920));

}  // namespace
}  // namespace sy
