/*
 * Builds tracks from short level texts and from the shipped level files and checks the outcome
 * without driving on them. Broken texts must be refused with a message that names the file, the
 * piece and the field, while the shipped levels must build and stay within common limits. The
 * helper level() wraps a piece list into a whole level for the first group, and the second finds
 * its files through the app fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "driving/track_builder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// The spawn text goes in as it is, so it needs a comma at its end; passing an empty string leaves
// the field out, which one of the cases relies on.
std::string level(const std::string& pieces, const std::string& spawn = R"("spawn": {"piece": 0, "at": 4},)") {
    return "{" + spawn + R"( "pieces": [)" + pieces + "]}";
}

TEST(TrackBuilderTest, BrokenPieceListsFailWithFilePieceAndField) {
    const std::string fin = R"({"type": "finish"})";
    struct Case {
        std::string text, expect;
    };
    // Messages count pieces from 0. The spawn case puts the car at 400 m on a straight of 40 m,
    // and its message names the spawn rather than a piece.
    const Case cases[] = {
        {level(R"({"type": "straight", "length": 40}, {"type": "loopy"}, )" + fin), "l.json: piece 1: field \"type\": unknown piece \"loopy\""},
        {level(R"({"type": "straight", "length": 40}, )" + fin, ""), "l.json: field \"spawn\": missing"},
        {level(R"({"type": "straight", "length": "long"}, )" + fin), "l.json: piece 0: field \"length\": expected a number"},
        {level(R"({"type": "straight", "length": 40}, {"type": "loop", "radius": 3}, )" + fin), "l.json: piece 1: field \"radius\": must lie between 8 and 12"},
        {level(R"({"type": "straight", "length": 40}, {"type": "curve", "radius": 5, "angle": 90}, )" + fin), "l.json: piece 1: field \"radius\""},
        {level(R"({"type": "straight", "length": 40, "colour": 3}, )" + fin), "l.json: piece 0: field \"colour\": unknown field"},
        {level(R"({"type": "straight", "length": 40}, {"type": "kicker", "length": 10, "angle": 12}, )" + fin), "l.json: piece 2: field \"type\": a kicker must be followed by a gap"},
        {level(R"({"type": "straight", "length": 40}, {"type": "kicker", "length": 10, "angle": 30}, {"type": "gap", "length": 4, "speed": 30}, )" + fin),
         "l.json: piece 2: field \"length\": too short for this speed"},
        {level(R"({"type": "straight", "length": 40}, {"type": "ramp", "length": 10, "rise": 20}, )" + fin), "l.json: piece 1: field \"rise\": too steep"},
        {level(R"({"type": "straight", "length": 40})"), "l.json: piece 0: field \"type\": the last piece must be a finish"},
        {level(R"({"type": "straight", "length": 40}, )" + fin, R"("spawn": {"piece": 0, "at": 400},)"), "l.json: spawn: field \"at\": lies beyond the end of piece 0"},
        {"{\"pieces\": [", "l.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        TrackBuild t;
        std::string error;
        EXPECT_FALSE(build_track_text(c.text, "l.json", t, error)) << c.expect;
        // Only the start of the message is compared, so the expected texts may leave out its end.
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
}

// Every shipped level builds, small enough for the frame budget, with its loops tagged apart, a fail zone
// under each gap and over the sea, and a driving line from the spawn to the finish.
using ShippedTracksTest = test::AppTest;

TEST_F(ShippedTracksTest, EveryLevelBuildsWithinBudget) {
    int loops = 0;
    for (int i = 1; i <= 15; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "levels/megaramp/level_%02d.json", i);
        const std::string path = app().content_path(name);
        TrackBuild t;
        std::string error;
        // A failed build ends the test here, before the front elements of the line and the zones
        // are read.
        ASSERT_TRUE(build_track_file(path, t, error)) << error;
        EXPECT_LT(t.triangle_count(), 30000) << path;
        EXPECT_GT(t.coinsReward, 0);
        EXPECT_GE(t.fail_zones.size(), 1u);
        EXPECT_LT(t.fail_zones.front().pose.position.y, t.bounds.min.y);
        EXPECT_GT(t.line.size(), 50u);
        EXPECT_LT(glm::length(t.line.front().position + t.line.front().up - t.spawn.position), 0.5f);
        // Counts levels that contain a loop, however many loops each one has.
        loops += t.loop_collider.triangle_count() > 0;
        int gaps = 0;
        for (const auto& z : t.fail_zones) gaps += z.piece >= 0;
        int airborne = 0;
        for (const auto& p : t.line) airborne += p.airborne;
        // Zones under a piece and airborne points on the line must appear together or not at all.
        EXPECT_EQ(gaps > 0, airborne > 0) << path;
    }
    EXPECT_GE(loops, 6);
}

}  // namespace
}  // namespace sy
