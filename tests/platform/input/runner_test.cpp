// The player binary's flags and the scripted input timeline.
#include <filesystem>
#include <regex>

#include "platform/runner.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Tests the player from outside and from inside. The outside tests run the binary through a shell
// command and check its exit status and output: 2 for bad flags or a malformed timeline, 1 for a
// missing content folder or scene, 0 for a finished run, --help and --version. The inside tests
// call parse_flags and parse_timeline directly and look at the options and events they fill in.
// The last one plays parsed events into a live app, frame by frame, to see them arrive as input.
TEST(Runner, WrongFlagsPrintUsageAndExitTwo) {
    // "--seconds" and "--seed" stand last, so their value is missing. "1.0:" has a time but no
    // file, "1e5" begins with a digit but is no whole number, and the last seed is beyond the
    // 64-bit maximum of 18446744073709551615.
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--device-memory -5", "--window 10by10",
                             "--screenshot nope", "--screenshot 1.0:", "--seed", "--seed -3", "--seed 1e5",
                             "--seed 99999999999999999999999"}) {
        SCOPED_TRACE(args);
        std::string out;
        EXPECT_EQ(run_command(stuntyard_binary() + " --headless " + args, out), 2);
        EXPECT_NE(out.find("usage: stuntyard"), std::string::npos) << out;
    }
}

// --help lists every flag of the README's table (so the two cannot drift apart); --version the version.
TEST(Runner, HelpListsTheReadmeFlagsAndVersionPrintsTheVersion) {
    // Resolves symbolic links first, so README.md is looked for beside the real folder and not in
    // the build tree's share; canonical throws if the folder does not exist.
    const auto readme = std::filesystem::canonical(std::filesystem::path(SY_BINARY_DIR) / "share/stuntyard").parent_path() / "README.md";
    const std::string text = read_text(readme.string());
    // Captures the flag name and skips a value after it, so a row starting "| `--seconds N` |"
    // yields "--seconds". The match takes the line break before the row but not the one after it,
    // which leaves that one for the next row.
    const std::regex row(R"(\n\| `(--[a-z-]+)[^`]*` \|)");
    std::vector<std::string> flags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) flags.push_back((*it)[1]);
    // Without a minimum, a README whose table no longer fits the pattern would give an empty list
    // and the loop below would pass unchecked.
    ASSERT_GE(flags.size(), 10u) << readme;
    std::string out;
    ASSERT_EQ(run_command(stuntyard_binary() + " --help", out), 0) << out;
    // The spaces on both sides keep a flag from being found inside a longer one.
    for (const auto& f : flags) EXPECT_NE(out.find("  " + f + " "), std::string::npos) << f << "\n" << out;
    EXPECT_EQ(run_command(stuntyard_binary() + " --headless --version", out), 0) << out;
    // Matches the whole output, so any extra line beside the version fails.
    EXPECT_TRUE(std::regex_match(out, std::regex("stuntyard [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << out;
}

TEST(Runner, MissingContentFolderExitsOneNamingIt) {
    TempDir d;
    std::string out;
    // The short --seconds ends the run even if the missing folder were accepted, so the test fails
    // instead of hanging.
    EXPECT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.1 --data-dir " + d.path() + " --content-dir " + d.file("nothing"), out), 1);
    EXPECT_NE(out.find("no content folder at " + d.file("nothing")), std::string::npos) << out;
}

TEST(Runner, MissingOrInvalidSceneExitsOneWithOneLine) {
    TempDir d;
    std::string out;
    EXPECT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.1 --data-dir " + d.path() + " --start-scene NoSuchScene", out), 1);
    EXPECT_NE(out.find("no scene named \"NoSuchScene\""), std::string::npos) << out;
}

TEST(Runner, MalformedTimelineIsRejectedBeforeTheRunWithTheEventIndex) {
    TempDir d;
    struct Case {
        const char* timeline;
        const char* expect;
    };
    // Event numbers count from 0: in the first case the second event lacks its time, hence "event
    // 1". The fourth is a valid event that is not wrapped in an array.
    for (const Case c : {Case{R"([{"t": 0.5, "click": "A/B"}, {"touch": "began", "x": 1, "y": 2}])", "event 1: missing \"t\""},
                         Case{R"([{"t": 1, "touch": "wiggle", "x": 1, "y": 2}])", "event 0: unknown touch phase"},
                         Case{R"([{"t": 1, "key": "N"}])", "event 0: a key event needs \"down\""},
                         Case{R"({"t": 1})", "JSON array"}, Case{R"([{"t": 1, "touch": "began"}])", "needs \"x\" and \"y\""},
                         Case{"not json", "not valid JSON"}}) {
        SCOPED_TRACE(c.timeline);
        write_text(d.file("in.json"), c.timeline);
        std::string out;
        EXPECT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.1 --data-dir " + d.path() + " --input " + d.file("in.json"), out), 2);
        EXPECT_NE(out.find(c.expect), std::string::npos) << out;
    }
}

TEST(Runner, HeadlessRunEndsAfterTheGivenSecondsAndWritesTheLog) {
    TempDir d;
    std::string out;
    EXPECT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.5 --data-dir " + d.path() + " --log " + d.file("log.txt"), out), 0) << out;
    EXPECT_TRUE(std::filesystem::exists(d.file("log.txt")));
}

// Without --seed every launch seeds its random picks from the clock; --seed names one, so a run repeats.
TEST(Runner, EachLaunchHasItsOwnSeedUnlessOneIsGiven) {
    const char* plain[] = {"stuntyard", "--headless"};
    RunOptions a, b, c;
    std::string err;
    ASSERT_TRUE(parse_flags(2, const_cast<char**>(plain), a, err)) << err;
    ASSERT_TRUE(parse_flags(2, const_cast<char**>(plain), b, err)) << err;
    // The two parses follow each other at once, so a seed taken from whole seconds would usually
    // repeat and fail here.
    EXPECT_NE(a.app.seed, b.app.seed);
    // This is 2^64 - 1, the largest seed that fits; it must arrive without rounding or wrapping.
    const char* seeded[] = {"stuntyard", "--seed", "18446744073709551615"};
    ASSERT_TRUE(parse_flags(3, const_cast<char**>(seeded), c, err)) << err;
    EXPECT_EQ(c.app.seed, 18446744073709551615ull);

    // A seed from the clock is named in the log, so the run can be repeated with --seed.
    TempDir d;
    std::string out;
    ASSERT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.1 --start-scene UiSample --data-dir " + d.path() + " --log " + d.file("log.txt"), out), 0) << out;
    EXPECT_NE(read_text(d.file("log.txt")).find("Random seed "), std::string::npos);
    // Writes to the same log path as the run before, so the check below also needs the log to be
    // started afresh: an appended log would still hold the first run's seed line.
    ASSERT_EQ(run_command(stuntyard_binary() + " --headless --seconds 0.1 --seed 42 --start-scene UiSample --data-dir " + d.path() + " --log " + d.file("log.txt"), out), 0) << out;
    EXPECT_EQ(read_text(d.file("log.txt")).find("Random seed "), std::string::npos);
}

TEST(Runner, FlagsParseIntoOptions) {
    const char* argv[] = {"stuntyard", "--headless", "--data-dir", "/tmp/x", "--start-scene", "MainMenu", "--seconds", "2.5",
                          "--screenshot", "1:/tmp/a.png", "--screenshot", "2:/tmp/b.png", "--device-memory", "2048",
                          "--offline", "--window", "1600x900", "--content-dir", "/opt/c", "--fixed-step"};
    RunOptions o;
    std::string err;
    ASSERT_TRUE(parse_flags(static_cast<int>(std::size(argv)), const_cast<char**>(argv), o, err)) << err;
    EXPECT_TRUE(o.app.headless);
    EXPECT_EQ(o.start_scene, "MainMenu");
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    // A repeated --screenshot adds an entry instead of replacing the last one, and the order is
    // kept.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].file, "/tmp/b.png");
    EXPECT_EQ(o.app.device_memory_mb, 2048);
    EXPECT_TRUE(o.app.offline);
    EXPECT_EQ(o.app.window_width, 1600);
    EXPECT_EQ(o.app.content_dir, "/opt/c");
    EXPECT_TRUE(o.fixed_step);
    EXPECT_FALSE(o.show_help || o.show_version);
}

class TimelineTest : public AppTest {};

TEST_F(TimelineTest, EventsReachInputAtTheirTime) {
    std::vector<InputEvent> events;
    std::string err;
    // The events are deliberately not in time order: the key press at 0.1 follows the touch that
    // ends at 0.3.
    ASSERT_TRUE(parse_timeline(nlohmann::json::parse(R"([
        {"t": 0.1, "touch": "began", "x": 100, "y": 200},
        {"t": 0.2, "touch": "moved", "x": 150, "y": 200},
        {"t": 0.3, "touch": "ended", "x": 150, "y": 200},
        {"t": 0.1, "key": "N", "down": true},
        {"t": 0.2, "key": "N", "down": false},
        {"t": 0.4, "button": "Nitro", "down": true}])"), events, err)) << err;
    ASSERT_TRUE(load_scene_json(R"({"objects": []})"));
    TimelinePlayer player(app(), events);
    // Feeds at the start of the frame, so an event is in the input by the time step() returns. The
    // hook refers to the local player, so no frame may run after this test's body has ended.
    app().frame_start_hooks().push_back([&player] { player.feed(); });
    bool saw_began = false, saw_moved = false, saw_ended = false, saw_key = false, saw_button = false;
    // The 40 frames have to reach past the last event at 0.4 seconds; finished() below confirms
    // it.
    for (int i = 0; i < 40; ++i) {
        step();
        Input& in = app().input();
        // A phase or a press may show in a single frame, so the flags gather with |= over the
        // whole run.
        for (const auto& t : in.touches()) {
            saw_began |= t.phase == TouchPhase::Began && t.position == glm::vec2(100, 200);
            saw_moved |= t.phase == TouchPhase::Moved && t.position == glm::vec2(150, 200);
            saw_ended |= t.phase == TouchPhase::Ended;
        }
        saw_key |= in.get_key_down("N");
        saw_button |= in.get_button_down("Nitro");
    }
    EXPECT_TRUE(saw_began && saw_moved && saw_ended && saw_key && saw_button);
    // The ended touch must also be gone from the list, not just marked as ended.
    EXPECT_EQ(app().input().touch_count(), 0);
    EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace sy::test
