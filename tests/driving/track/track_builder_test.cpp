/*
 * Feeds small level texts to the track builder and checks what comes back: an error message for a
 * broken level, or the placed parts of the road for a good one. Most tests wrap a list of pieces
 * with level(), build it under the file name l.json and read the TrackBuild or the error string
 * directly, with no scene or physics. Pieces are numbered from 0 in list order, and both the
 * messages and the checks on the line and the fail zones rely on those numbers. The last test
 * reads the level files from the app's content folder and holds them to shared limits.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "driving/track/track_builder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// The second argument is a raw JSON fragment pasted in front of "pieces", so it must end with its
// own comma. Other top-level fields, such as "width" or "laps", travel in it beside the spawn, and
// an empty string yields a level without a spawn.
std::string level(const std::string& pieces, const std::string& spawn = R"("spawn": {"piece": 0, "at": 4},)") {
    return "{" + spawn + R"( "pieces": [)" + pieces + "]}";
}

TEST(TrackBuilderTest, BrokenPieceListsFailWithFilePieceAndField) {
    const std::string fin = R"({"type": "finish"})";
    // The expected text is the start of the message, so a case may stop early where the rest does
    // not matter, as the one for a curve of radius 5 does after the field name.
    struct Case {
        std::string text, expect;
    };
    // The piece number in a message counts from 0 and names the piece where the rule fails, which
    // need not be the one that caused it. The kicker without a gap is piece 1, yet the message
    // names piece 2, the finish standing where the gap had to be.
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
        // Stunt fields.
        {level(R"({"type": "straight", "length": 40, "rolls": 2}, )" + fin), "l.json: piece 0: field \"rolls\": only a gap can hold it"},
        {level(R"({"type": "straight", "length": 60}, {"type": "kicker", "length": 14, "angle": 12}, {"type": "gap", "length": 15, "speed": 21, "rolls": 3}, )" + fin),
         "l.json: piece 2: field \"rolls\": the flight after the lip"},
        {level(R"({"type": "straight", "length": 60}, {"type": "kicker", "length": 14, "angle": 12}, {"type": "gap", "length": 22, "speed": 21, "rolls": 4}, )" + fin),
         "l.json: piece 2: field \"rolls\": must lie between 1 and 3"},
        {level(R"({"type": "straight", "length": 60}, {"type": "kicker", "length": 14, "angle": 12}, {"type": "gap", "length": 22, "speed": 21, "rolls": 1, "rollDirection": "up"}, )" + fin),
         "l.json: piece 2: field \"rollDirection\": expected \"left\" or \"right\""},
        {level(R"({"type": "straight", "length": 60}, {"type": "kicker", "length": 14, "angle": 12}, {"type": "gap", "length": 22, "speed": 21, "rollSpeed": 9}, )" + fin),
         "l.json: piece 2: field \"rolls\": missing"},
        {level(R"({"type": "straight", "length": 40, "grip": {"linear": 2, "angular": 1}}, )" + fin), "l.json: piece 0: grip: field \"linear\": must lie between 0 and 1"},
        {level(R"({"type": "straight", "length": 40, "grip": 0.5}, )" + fin), "l.json: piece 0: field \"grip\": expected {"},
        {level(R"({"type": "straight", "length": 40}, {"type": "loop", "radius": 10, "falling": 3}, )" + fin),
         "l.json: piece 1: field \"falling\": only a straight, a bridge or a beam can hold it"},
        {level(R"({"type": "straight", "length": 40}, {"type": "beam", "length": 40, "hammers": 2, "swing": 1}, )" + fin),
         "l.json: piece 1: field \"swing\": must lie between 2 and 8"},
        {level(R"({"type": "straight", "length": 40}, {"type": "platform", "length": 60}, )" + fin), "l.json: piece 1: field \"length\": must lie between 6 and 40"},
        {level(R"({"type": "platform", "length": 20}, )" + fin), "l.json: piece 0: field \"type\": a level cannot start with a platform"},
        {level(R"({"type": "straight", "length": 40}, {"type": "timedgap", "length": 8, "bridged": 0.5}, )" + fin),
         "l.json: piece 1: field \"bridged\": must lie between 1 and 6"},
        {level(R"({"type": "straight", "length": 40, "hint": ""}, )" + fin), "l.json: piece 0: field \"hint\": expected a text of 1 to 40"},
        {level(R"({"type": "straight", "length": 40, "hint": 3}, )" + fin), "l.json: piece 0: field \"hint\""},
        {level(R"({"type": "straight", "length": 40}, )" + fin, R"("spawn": {"piece": 0, "at": 4}, "par": 0,)"),
         "l.json: field \"par\": must lie between 1 and 3600"},
        {level(R"({"type": "straight", "length": 40}, )" + fin, R"("spawn": {"piece": 0, "at": 4}, "environment": "moon",)"),
         "l.json: field \"environment\": expected sunny, night, mountains, city or desert, got \"moon\""},
        {level(R"({"type": "straight", "length": 40}, )" + fin, R"("spawn": {"piece": 0, "at": 4}, "barriers": 0.2,)"),
         "l.json: field \"barriers\": must be 0 (none) or between 0.4 and 1.5 m high"},
        {level(R"({"type": "straight", "length": 40}, {"type": "taper", "length": 40, "width": 2}, )" + fin),
         "l.json: piece 1: field \"width\": must lie between 4 and 16"},
    };
    for (const Case& c : cases) {
        // A new build and a new error string for each case keep one case's message from satisfying
        // the next.
        TrackBuild t;
        std::string error;
        EXPECT_FALSE(build_track_text(c.text, "l.json", t, error)) << c.expect;
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means that the message starts with the expected text.
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
}

// A level past the size limits is refused before it is built whole: a 100,000-piece file once held the
// load for minutes. Messages name the mode's folder too, since every mode has a level_03.json.
TEST(TrackBuilderTest, OversizedLevelsAreRefusedBeforeTheyAreBuilt) {
    std::string many;
    // Each piece brings its trailing comma, so the finish added below closes the list as valid
    // JSON and makes the count 100,001.
    for (int i = 0; i < 100000; ++i) many += R"({"type": "straight", "length": 40}, )";
    TrackBuild t;
    std::string error;
    EXPECT_FALSE(build_track_text(level(many + R"({"type": "finish"})"), "l.json", t, error));
    EXPECT_EQ(error, "l.json: field \"pieces\": holds 100001 pieces; a level holds at most 200") << error;
    // Thirty pieces of 300 m and a finish stay well under the 200-piece limit, so only the length
    // can refuse this level. Pieces 0 to 25 make 7,800 m and piece 26 brings the road to 8,100 m,
    // past the 8,000 m allowed.
    std::string long_road;
    for (int i = 0; i < 30; ++i) long_road += R"({"type": "straight", "length": 300}, )";
    EXPECT_FALSE(build_track_text(level(long_road + R"({"type": "finish"})"), "l.json", t, error));
    EXPECT_EQ(error.rfind("l.json: field \"pieces\": the road is longer than 8000 m by piece 26", 0), 0u) << error;
    // The message keeps only the last folder and the file name of the path, so the expected text
    // begins at megaramp and not at /nowhere.
    EXPECT_FALSE(build_track_file("/nowhere/megaramp/level_03.json", t, error));
    EXPECT_EQ(error.rfind("megaramp/level_03.json: cannot be read", 0), 0u) << error;
}

// A hint's trigger stands across the road 15 m before its piece (or at the start of the line).
TEST(TrackBuilderTest, HintsStandBeforeTheirPieces) {
    TrackBuild t;
    std::string error;
    // The first hint belongs to piece 0, which has no 15 m of road before it, so it tests the
    // fallback to the start of the line. The second belongs to the curve after a 60 m straight and
    // has room for the full distance.
    ASSERT_TRUE(build_track_text(level(R"({"type": "straight", "length": 60, "hint": "Go!"}, {"type": "curve", "radius": 40, "angle": 60, "hint": "Steer right!"}, {"type": "finish"})"),
                                 "l.json", t, error))
        << error;
    ASSERT_EQ(t.hints.size(), 2u);
    EXPECT_EQ(t.hints[0].text, "Go!");
    EXPECT_EQ(t.hints[1].text, "Steer right!");
    EXPECT_LT(glm::length(t.hints[0].trigger.pose.position - t.line.front().position), 5.0f);  // standing on the road there
    // 15 m before the curve's first point.
    const glm::vec3 at = t.hints[1].trigger.pose.position;
    // The trigger holds a position but no distance along the road, so the loop takes the distance
    // of the line point nearest to it. A negative curve means that no point of piece 1 has been
    // met yet, which keeps the first one and ignores those after it.
    float along = -1.0f, best = 1e9f, curve = -1.0f;
    for (const TrackLinePoint& p : t.line) {
        if (glm::length(p.position - at) < best) best = glm::length(p.position - at), along = p.distance;
        if (p.piece == 1 && curve < 0.0f) curve = p.distance;
    }
    // The nearest line point is only as exact as the spacing of the points, so the 15 m are
    // checked to within 3 m.
    EXPECT_NEAR(along, curve - 15.0f, 3.0f);
    EXPECT_GT(t.hints[1].trigger.size.x, 8.0f);  // across the whole road
}

// A taper narrows the road smoothly to its width, which the rest of the level keeps; barriers stand along
// every road but a loop, as walls in the collider as high as asked.
TEST(TrackBuilderTest, ATaperChangesTheWidthAndBarriersWallTheRoad) {
    const std::string pieces = R"({"type": "straight", "length": 40}, {"type": "taper", "length": 40, "width": 9}, {"type": "curve", "radius": 40, "angle": 60}, {"type": "finish"})";
    // Both levels share the same pieces and width and differ only in "barriers", so any difference
    // between their colliders comes from the walls.
    TrackBuild open, walled;
    std::string error;
    ASSERT_TRUE(build_track_text(level(pieces, R"("spawn": {"piece": 0, "at": 4}, "width": 14,)"), "l.json", open, error)) << error;
    ASSERT_TRUE(build_track_text(level(pieces, R"("spawn": {"piece": 0, "at": 4}, "width": 14, "barriers": 1.2,)"), "l.json", walled, error)) << error;
    // The width before the taper seeds last, and the two heights start far below any road so that
    // the first vertex replaces them.
    float last = 14.0f, highest = -1e9f, road_top = -1e9f;
    for (const TrackLinePoint& p : open.line) {
        if (p.piece == 0) EXPECT_FLOAT_EQ(p.width, 14.0f);
        if (p.piece == 1) EXPECT_LE(p.width, last + 1e-4f) << "narrows steadily";
        if (p.piece == 2) EXPECT_FLOAT_EQ(p.width, 9.0f) << "and keeps its new width";
        // Updated on every piece, not just the taper, so the taper's first point is compared with
        // the width at the end of the straight. The check allows equal widths and a rounding error
        // of 0.0001 m.
        last = p.width;
    }
    // None of these pieces climbs, so the highest vertex of the open road is the road surface.
    // Taking it from the highest vertex of the walled road leaves the wall's height, 1.2 m.
    for (const glm::vec3& v : open.road_collider.vertices) road_top = std::max(road_top, v.y);
    for (const glm::vec3& v : walled.road_collider.vertices) highest = std::max(highest, v.y);
    EXPECT_GT(walled.road_collider.triangle_count(), open.road_collider.triangle_count());
    EXPECT_NEAR(highest - road_top, 1.2f, 0.05f);
}

// A lap race's track must close: the finish pad's end meets piece 0's start in place and heading.
TEST(TrackBuilderTest, ALapRaceIsRefusedUnlessItsTrackCloses) {
    // Four 90 degree bends of one radius close a square only if opposite sides are equal. The
    // finish pad is part of the first side: the straight-road case shows it to be 30 m long, as 40
    // m of road end 70 m from the start. A first straight of 34 m plus that pad gives the 64 m of
    // the other sides.
    const std::string c = R"({"type": "curve", "radius": 40, "angle": 90}, )";
    const std::string side = R"({"type": "straight", "length": 64}, )";
    const std::string fin = R"({"type": "finish"})";
    const std::string laps = R"("spawn": {"piece": 0, "at": 4}, "laps": 3,)";
    struct Case {
        const char* what;
        std::string pieces;
        std::string expect;  // empty: the track closes
    };
    // The failing tracks each spoil the square in one way, and the message gives the size of the
    // error: a side of 60 m instead of 64 m leaves 4 m, a last bend of 80 degrees leaves 10
    // degrees, and a rise of 3 m without a fall leaves 3 m up.
    const Case cases[] = {
        {"a square of four bends", R"({"type": "straight", "length": 34}, )" + c + side + c + side + c + side + c + fin, ""},
        {"a rise and its fall, banked bends",
         R"({"type": "straight", "length": 34}, {"type": "bank", "radius": 40, "angle": 90, "bank": 15}, {"type": "ramp", "length": 64, "rise": 4}, )" + c + side + c +
             R"({"type": "ramp", "length": 64, "rise": -4}, )" + c + fin,
         ""},
        {"a side short", R"({"type": "straight", "length": 34}, )" + c + side + c + side + c + R"({"type": "straight", "length": 60}, )" + c + fin,
         "l.json: field \"laps\": a lap race's track must close, but the road ends 4 m from its start (4 m across, 0 m up) heading 0 degrees"},
        {"a bend short", R"({"type": "straight", "length": 34}, )" + c + side + c + side + c + side + R"({"type": "curve", "radius": 40, "angle": 80}, )" + fin,
         "heading 10 degrees away from it (at most 0.5 m and 2 degrees)"},
        {"a rise never come down", R"({"type": "straight", "length": 34}, )" + c + R"({"type": "ramp", "length": 64, "rise": 3}, )" + c + side + c + side + c + fin,
         "(0 m across, 3 m up)"},
        {"a straight road", R"({"type": "straight", "length": 40}, )" + fin, "l.json: field \"laps\": a lap race's track must close, but the road ends 70 m"},
    };
    for (const Case& k : cases) {
        TrackBuild t;
        std::string error;
        const bool built = build_track_text(level(k.pieces, laps), "l.json", t, error);
        if (k.expect.empty()) {
            EXPECT_TRUE(built) << k.what << ": " << error;
            EXPECT_EQ(t.laps, 3) << k.what;
        } else {
            EXPECT_FALSE(built) << k.what;
            // Searched for anywhere in the message, because some cases give only the part about
            // the heading or the height and not the beginning.
            EXPECT_NE(error.find(k.expect), std::string::npos) << k.what << ": " << error;
            // Without "laps" the same road is a point-to-point race and builds.
            EXPECT_TRUE(build_track_text(level(k.pieces), "l.json", t, error)) << k.what << ": " << error;
            // The same TrackBuild went through the refused build just before, so this also shows
            // that no lap count is left in it.
            EXPECT_EQ(t.laps, 0);
        }
    }
    TrackBuild t;
    std::string error;
    // Zero laps is refused as out of range and is not taken to mean a race without laps; that is
    // asked for by leaving the field out.
    EXPECT_FALSE(build_track_text(level(R"({"type": "straight", "length": 40}, )" + fin, R"("spawn": {"piece": 0, "at": 4}, "laps": 0,)"), "l.json", t, error));
    EXPECT_EQ(error.rfind("l.json: field \"laps\": must lie between 1 and 20", 0), 0u) << error;
}

// The stunt fields become set pieces where the car will meet them.
TEST(TrackBuilderTest, StuntFieldsPlaceTheirSetPiecesOnTheRoute) {
    // The checks below refer to these pieces by number: 0 the straight with grip, 1 the kicker, 2
    // the gap with its stunt, 3 a straight, 4 the platform, 5 the beam with falling crates, 6 the
    // straight with hammers, 7 the timed gap and 8 the finish. Adding or moving a piece means
    // changing those numbers too.
    const std::string text = level(R"({"type": "straight", "length": 60, "grip": {"linear": 0.4, "angular": 0.9}},
        {"type": "kicker", "length": 14, "angle": 12},
        {"type": "gap", "length": 22, "speed": 21, "rolls": 2, "rollDirection": "right", "slowMotion": true, "fixRotation": true},
        {"type": "straight", "length": 30}, {"type": "platform", "length": 16, "rise": 3}, {"type": "beam", "length": 40, "falling": 4},
        {"type": "straight", "length": 60, "hammers": 2, "swing": 5}, {"type": "timedgap", "length": 6, "away": 1, "bridged": 3},
        {"type": "finish"})");
    TrackBuild t;
    std::string error;
    ASSERT_TRUE(build_track_text(text, "l.json", t, error)) << error;
    ASSERT_EQ(t.rolls.size(), 1u);
    EXPECT_EQ(t.rolls[0].rolls, 2);
    // The sign carries the direction of the roll, and "right" is the negative one.
    EXPECT_EQ(t.rolls[0].direction, -1);
    ASSERT_EQ(t.slow_motions.size(), 1u);
    EXPECT_EQ(t.slow_motions[0].views.size(), 3u);
    EXPECT_EQ(t.fix_rotations.size(), 1u);
    // The slow motion starts at the lip, the roll once the car is clear of it, the landing fix when no
    // wheel can still touch the kicker.
    EXPECT_GT(t.fix_rotations[0].pose.position.z, t.rolls[0].trigger.pose.position.z);
    EXPECT_GT(t.rolls[0].trigger.pose.position.z, t.slow_motions[0].trigger.pose.position.z);
    ASSERT_EQ(t.grips.size(), 1u);
    EXPECT_FLOAT_EQ(t.grips[0].linear, 0.4f);
    ASSERT_EQ(t.platforms.size(), 1u);
    const TrackPlatform& pl = t.platforms[0];
    // The travel spans the whole piece: its length of 16 m forward and its rise of 3 m up.
    EXPECT_NEAR(pl.travel.z, 16.0f, 1e-3f);
    EXPECT_NEAR(pl.travel.y, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pl.ride, 4.0f);  // length / 4 by default
    // Once across, the deck's far edge meets the next piece's road; a fail zone waits under the void.
    const glm::vec3 far_edge = pl.deck.position + pl.travel + glm::vec3(0, 0, pl.deck_size.z * 0.5f);
    // The beam is the piece that follows the platform. Half its width moves the point compared
    // from the middle of the far edge to the corner of the beam's road, where a collider vertex is
    // expected within 5 cm.
    float beam_half = 0.0f;
    for (const auto& p : t.line)
        if (p.piece == 5) beam_half = p.width * 0.5f;
    float nearest = 1e9f;
    for (const auto& v : t.road_collider.vertices) nearest = std::min(nearest, glm::length(v - (far_edge + glm::vec3(beam_half, 0, 0))));
    EXPECT_LT(nearest, 0.05f);
    // Adding the comparison counts the matching zones, so a second zone under the same piece would
    // fail the test just as a missing one does.
    int under_platform = 0;
    for (const auto& z : t.fail_zones) under_platform += z.piece == 4;
    EXPECT_EQ(under_platform, 1);
    int on_platform = 0;
    for (const auto& p : t.line) on_platform += p.platform == 0;
    EXPECT_GT(on_platform, 10);
    ASSERT_EQ(t.falling.size(), 1u);
    ASSERT_EQ(t.falling[0].crates.size(), 4u);
    // Crates further along hang higher, so each lands just after a car at the beam's speed has passed it.
    for (size_t k = 1; k < 4; ++k) EXPECT_GT(t.falling[0].crates[k].pose.position.y, t.falling[0].crates[k - 1].pose.position.y);
    ASSERT_EQ(t.hammers.size(), 1u);
    ASSERT_EQ(t.hammers[0].pivots.size(), 2u);
    EXPECT_FLOAT_EQ(t.hammers[0].swing, 5.0f);
    // The trigger that wakes the hammers lies more than 35 m before the first pivot.
    EXPECT_LT(t.hammers[0].wake.pose.position.z, t.hammers[0].pivots[0].position.z - 35.0f);
    // The timed gap's deck lies across its void and slides clear of the road.
    ASSERT_EQ(t.shuttles.size(), 1u);
    const TrackShuttle& sh = t.shuttles[0];
    // The deck fills the void exactly: the way from its near side to its far side is the gap's 6
    // m, and the deck is as deep.
    EXPECT_NEAR(sh.at_out - sh.at_in, 6.0f, 0.1f);
    EXPECT_FLOAT_EQ(sh.deck_size.z, 6.0f);
    // A slide longer than the deck is wide leaves no overlap with the place where the deck lay
    // across the void.
    EXPECT_GT(glm::length(sh.slide), sh.deck_size.x);
    int under_gap = 0;
    for (const auto& z : t.fail_zones) under_gap += z.piece == 7;
    EXPECT_EQ(under_gap, 1);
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
        // Stops at the first level that does not build, since the checks below read the front of
        // the line and of the fail zones.
        ASSERT_TRUE(build_track_file(path, t, error)) << error;
        EXPECT_LT(t.triangle_count(), 30000) << path;
        EXPECT_GT(t.coinsReward, 0);
        EXPECT_GE(t.fail_zones.size(), 1u);
        // The first fail zone must be the one below the whole level, so its place in the list
        // matters as well as its height.
        EXPECT_LT(t.fail_zones.front().pose.position.y, t.bounds.min.y);
        EXPECT_GT(t.line.size(), 50u);
        // The spawn lies one up vector above the first point of the driving line, give or take
        // half a metre.
        EXPECT_LT(glm::length(t.line.front().position + t.line.front().up - t.spawn.position), 0.5f);
        // Adds at most 1 for each level, so the total is the number of levels with a loop and not
        // the number of loops.
        loops += t.loop_collider.triangle_count() > 0;
        int gaps = 0;
        // Only zones tied to a piece count as gaps; a zone with a negative piece number is left
        // out.
        for (const auto& z : t.fail_zones) gaps += z.piece >= 0;
        int airborne = 0;
        for (const auto& p : t.line) airborne += p.airborne;
        // Both or neither: a level with a zone under a piece must have airborne points on its
        // line, and a level without one must have none.
        EXPECT_EQ(gaps > 0, airborne > 0) << path;
    }
    EXPECT_GE(loops, 6);
}

}  // namespace
}  // namespace sy
