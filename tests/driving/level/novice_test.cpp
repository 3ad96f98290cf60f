// The short form of the difficulty curve (tools/difficulty_curve.py plays every level with many seeds): the
// novice bot plays the first level of each track mode with a few seeds through the real scene and the keys,
// each run in an App of its own as the tool does, and must win nearly all of them, as a first level asks
// (90 % on the curve); a seed drives the same way twice.
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/app_fixture.hpp"
#include "tools/novice_bot/level_run.hpp"

namespace sy::test {
namespace {

class NoviceTest : public AppTest {};

TEST_F(NoviceTest, TheNoviceWinsTheFirstLevelOfEveryModeWithSomeSeeds) {
    for (const bot::DrivingMode& mode : bot::kDrivingModes) {
        int won = 0;
        for (int seed = 1; seed <= 4; ++seed) {
            const bot::LevelRun r = bot::play_level_fresh(mode, 1, seed);
            EXPECT_TRUE(r.outcome == "won" || r.outcome == "fell" || r.outcome == "stuck" || r.outcome.rfind("place", 0) == 0)
                << mode.name << " seed " << seed << ": " << r.outcome;
            EXPECT_GT(r.seconds, 3.0) << mode.name << " seed " << seed << ": the novice never drove";
            won += r.won;
        }
        std::printf("%s level 1: the novice wins %d of 4 seeds\n", mode.name, won);
        EXPECT_GE(won, 3) << mode.name;
    }
}

TEST_F(NoviceTest, ASeedDrivesTheSameWayEachTime) {
    const bot::DrivingMode& career = bot::kDrivingModes[0];
    const bot::LevelRun a = bot::play_level_fresh(career, 1, 7);
    const bot::LevelRun b = bot::play_level_fresh(career, 1, 7);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_NEAR(a.seconds, b.seconds, 1e-6);
    EXPECT_EQ(a.piece, b.piece);
}

}  // namespace
}  // namespace sy::test
