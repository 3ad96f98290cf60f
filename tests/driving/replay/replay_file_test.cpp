// The replay file: what the game writes reads back as the same run, a file written from the layout by
// another encoder (tests/fuzz/make_seeds.py) reads, and every broken file is refused with one line that
// names the file and what is wrong, by the reader and by the --replay flag, which then leaves the data
// folder as it was.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "driving/replay/replay_file.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Builds a run that gives each part of the format something to carry: changing controls, poses, a
// finish inside the run and two resets. It has 700 steps, which leaves bytes to cut and to damage
// in the tests of broken files.
Replay sample_run() {
    Replay r;
    r.mode = GameMode::TIME_TRIAL;
    r.level = 3;
    r.vehicle = 2;
    r.environment = EnvironmentEnum::NIGHT;
    r.start = {{1.0f, 20.5f, -3.25f}, glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.0f)), {0.0f, 0.1f, 0.0f}, {0.01f, 0.0f, 0.0f}};
    for (int i = 0; i < 700; ++i) {
        DriveControls c;
        // The inputs change at different steps so that a mix-up between them shows: throttle from
        // step 11, nitro from 201 to 259, brake from 601, handbrake from 681. The sine sweeps the
        // steering through both signs.
        c.throttle = i > 10 ? 1.0f : 0.0f;
        c.steer = std::sin(static_cast<float>(i) * 0.05f);
        c.brake = i > 600 ? 0.5f : 0.0f;
        c.handbrake = i > 680;
        r.steps.push_back(ReplayStep::from(c, i > 200 && i < 260));
        // Poses are sparser than steps: entry k belongs to step k * kPoseEvery.
        if (i % Replay::kPoseEvery == 0)
            r.poses.push_back({{static_cast<float>(i) * 0.3f, 20.0f + std::sin(static_cast<float>(i) * 0.01f) * 4.0f, 0.5f * static_cast<float>(i)},
                               glm::angleAxis(static_cast<float>(i) * 0.01f, glm::vec3(0, 1, 0))});
    }
    r.finishStep = 650;
    // Two resets in adjacent steps must stay two entries.
    r.resets = {120, 121};
    return r;
}

TEST(ReplayFileTest, WhatTheGameWritesReadsBackAsTheSameRun) {
    const Replay run = sample_run();
    const std::string bytes = run.encode();
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::decode(bytes, "run.replay", back, error)) << error;
    // Exact equality is fair here because ReplayStep::from had already rounded the controls when
    // the sample was built, so writing them loses nothing more.
    EXPECT_EQ(back.steps, run.steps);
    EXPECT_EQ(back.finishStep, 650);
    EXPECT_EQ(back.resets, run.resets);
    EXPECT_EQ(back.mode, GameMode::TIME_TRIAL);
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.vehicle, 2);
    EXPECT_EQ(back.environment, EnvironmentEnum::NIGHT);
    EXPECT_EQ(back.start.position, run.start.position);  // the start state is kept to the bit
    EXPECT_EQ(back.start.rotation, run.start.rotation);
    ASSERT_EQ(back.poses.size(), run.poses.size());
    for (size_t i = 0; i < run.poses.size(); ++i) {
        // Millimetres, never adding up along the run; the turn to a few thousandths of a degree.
        EXPECT_LT(glm::length(back.poses[i].position - run.poses[i].position), 0.0009f) << i;
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_GT(std::abs(glm::dot(back.poses[i].rotation, run.poses[i].rotation)), 0.99999f) << i;
    }
    // Steps count from 0, so a finish in step 650 means 651 steps of 0.02 s, or 13.02 s.
    EXPECT_FLOAT_EQ(back.finish_seconds(), 651 * 0.02f);
    // The controls the car got are the ones the file hands back: the recorder rounds them to these.
    DriveControls c;
    c.steer = 0.3333f;
    c.throttle = 0.777f;
    const ReplayStep s = ReplayStep::from(c, false);
    // Rounding a second time must change nothing, otherwise a replayed run would drift from the
    // recorded one.
    EXPECT_EQ(ReplayStep::from(s.controls(), false), s);
}

TEST(ReplayFileTest, AFileFromTheLayoutReads) {
    Replay r;
    std::string error;
    // The sample is located relative to this source file.
    ASSERT_TRUE(Replay::read((std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/replay/good.replay").string(), r, error)) << error;
    EXPECT_EQ(r.mode, GameMode::MegaRamp);
    EXPECT_EQ(r.level, 3);
    ASSERT_EQ(r.steps.size(), 253u);
    EXPECT_EQ(r.steps[10].steer, -40);
    EXPECT_TRUE(r.steps[100].nitro());
    EXPECT_TRUE(r.steps.back().controls().handbrake);
    // The last of 253 steps has index 252, so the finish may fall on the final step.
    EXPECT_EQ(r.finishStep, 252);
    // Checking the last pose covers the whole chain: z starts at 5.9 and grows by 0.1 with each
    // pose.
    EXPECT_NEAR(r.poses.back().position.z, 5.9f + 0.1f * static_cast<float>(r.poses.size() - 1), 1e-3f);
}

TEST(ReplayFileTest, BrokenFilesAreRefusedWithTheFileAndTheFault) {
    const std::string good = sample_run().encode();
    // Copies the good file with one byte replaced, leaving its length alone.
    auto with = [&](size_t at, char value) {
        std::string b = good;
        b[at] = value;
        return b;
    };
    Replay no_steps = sample_run();
    // The run has only 700 steps. encode writes the number all the same, so the refusal has to
    // come from decode.
    no_steps.finishStep = 800;
    struct Case {
        std::string bytes, expect;
    };
    // The version sits in bytes 8 and 9, so a cut at 9 leaves half of it. A changed version byte
    // must be reported as a version, not as damage, while a flipped bit in the middle of the file
    // is damage.
    const Case cases[] = {
        {"", "not a replay file"},
        {"{\"format\": \"BestTimes\"}", "not a replay file"},
        {good.substr(0, 9), "cut off in the version"},
        {with(8, 2), "written by a newer version of the game (replay version 2, this one reads 1)"},
        {with(8, 0), "version 0"},
        {good.substr(0, 40), "cut off in the start"},
        {good.substr(0, good.size() / 2), "cut off in"},
        {good.substr(0, good.size() - 3), "cut off in the poses"},
        {with(good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 0x20)), "damaged"},
        {good + "x", "1 bytes after the poses"},
        {no_steps.encode(), "the finish step 800 is outside the run"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::decode(c.bytes, "Replays/x.replay", r, error)) << c.expect;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // file's name.
        EXPECT_EQ(error.rfind("Replays/x.replay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "want \"" << c.expect << "\", got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Every cut of the file is refused.
    for (size_t n = 0; n < good.size(); n += 7) {
        // The cut lengths go 0, 7, 14 and so on, and stop short of the full size, which would
        // read.
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::decode(good.substr(0, n), "cut", r, error)) << n;
    }
}

class ReplayFlagTest : public AppTest {};

TEST_F(ReplayFlagTest, TheFlagRefusesABrokenFileWithOneLineAndTouchesNothing) {
    const std::string good = sample_run().encode();
    struct Case {
        std::string name, bytes, expect;
    };
    // The two version bytes are built with an explicit length because the zero byte would
    // otherwise end the string.
    const Case cases[] = {
        {"cut.replay", good.substr(0, 100), "cut off in"},
        {"foreign.replay", "PK\x03\x04 not a replay", "not a replay file"},
        {"future.replay", good.substr(0, 8) + std::string("\x07\x00", 2) + good.substr(10), "written by a newer version"},
        {"missing.replay", "", "no such replay file"},
    };
    for (const Case& c : cases) {
        const std::string path = data_.file(c.name);
        if (c.name != "missing.replay") write_text(path, c.bytes);
        // Counted after the broken file is written, so that file is part of the number to be kept.
        const auto before = std::distance(std::filesystem::directory_iterator(data_.path()), {});
        std::string out;
        const int code = run_command(stuntyard_binary() + " --headless --seed 1 --data-dir " + data_.path() + " --replay " + path, out);
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find("stuntyard: replay refused: " + path + ": "), std::string::npos) << out;
        EXPECT_NE(out.find(c.expect), std::string::npos) << out;
        // A single newline in the captured output means the refusal is all the program printed.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_.path()), {}), before) << "the data folder changed";
    }
}

}  // namespace
}  // namespace sy::test
