// The editor's model of a track: edits keep the track buildable, the finish last and a kicker with its gap;
// undo and redo walk the kept edits; the palette's list holds the builder's own ranges.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driving/editor/track_draft.hpp"
#include "driving/track/track_pieces.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

std::vector<std::string> types_of(const TrackDraft& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Count(); ++i) out.push_back(d.TypeOf(i));
    return out;
}

TEST(TrackDraft, EditsKeepTheTrackBuildableAndUndoWalksThem) {
    TrackDraft d = TrackDraft::Fresh("Test");
    std::string why;
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"straight", "finish"}));
    ASSERT_TRUE(d.build().piece_count == 2);
    // Appending at the end goes before the finish; a kicker brings its gap.
    ASSERT_TRUE(d.Insert(d.Count(), TrackDraft::NewPiece("kicker"), why)) << why;
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"straight", "kicker", "gap", "finish"}));
    ASSERT_TRUE(d.Insert(1, TrackDraft::NewPiece("loop"), why)) << why;
    ASSERT_TRUE(d.Replace(0, TrackDraft::NewPiece("ramp"), why)) << why;
    ASSERT_TRUE(d.SetField(1, "radius", 11.04f, why)) << why;
    EXPECT_FLOAT_EQ(d.FieldOf(1, "radius"), 11.0f);
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"ramp", "loop", "kicker", "gap", "finish"}));

    // Refused edits change nothing and say why in the builder's words.
    const std::string before = d.Text();
    const int revision = d.Revision();
    EXPECT_FALSE(d.SetField(1, "radius", 30, why));
    EXPECT_NE(why.find("piece 1: field \"radius\": must lie between 8 and 12"), std::string::npos) << why;
    EXPECT_FALSE(d.Remove(4, why));
    EXPECT_NE(why.find("finish"), std::string::npos);
    EXPECT_FALSE(d.Replace(4, TrackDraft::NewPiece("straight"), why));
    EXPECT_FALSE(d.Replace(0, TrackDraft::NewPiece("gap"), why));  // a level cannot start with a gap
    EXPECT_EQ(d.Text(), before);
    EXPECT_EQ(d.Revision(), revision);

    // Removing the gap takes its kicker along.
    ASSERT_TRUE(d.Remove(3, why)) << why;
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"ramp", "loop", "finish"}));
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Text(), before);
    ASSERT_TRUE(d.Undo());  // the radius
    EXPECT_FLOAT_EQ(d.FieldOf(1, "radius"), 10.0f);
    ASSERT_TRUE(d.Redo());
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"ramp", "loop", "finish"}));
    EXPECT_FALSE(d.Redo());
    // A new edit drops what could be redone.
    ASSERT_TRUE(d.Undo());
    ASSERT_TRUE(d.SetItem(0, "coins", 6, why)) << why;
    EXPECT_FALSE(d.CanRedo());
    EXPECT_EQ(d.ItemOf(0, "coins"), 6);
    EXPECT_EQ(d.build().items.size(), 6u);
    ASSERT_TRUE(d.SetItem(0, "coins", 0, why));
    EXPECT_EQ(d.Piece(0).count("coins"), 0u);
}

TEST(TrackDraft, TestDriveFromTheCursorStartsOnRoad) {
    TrackDraft d = TrackDraft::Fresh("Test");
    std::string why;
    ASSERT_TRUE(d.Insert(1, TrackDraft::NewPiece("straight"), why));
    ASSERT_TRUE(d.Insert(2, TrackDraft::NewPiece("kicker"), why));
    ASSERT_TRUE(d.Insert(4, TrackDraft::NewPiece("straight"), why));
    // 0 straight, 1 straight, 2 kicker, 3 gap, 4 straight, 5 finish
    EXPECT_EQ(d.StartPieceFor(3), 1);  // never in the air or on the lip
    EXPECT_EQ(d.StartPieceFor(4), 4);
    EXPECT_EQ(d.StartPieceFor(5), 4);
    TrackBuild b;
    ASSERT_TRUE(build_track_text(d.TextFrom(4), "t", b, why)) << why;
    EXPECT_EQ(b.line.front().piece, 4);
}

TEST(TrackPieces, EveryTypeBuildsAtTheEndsOfItsRanges) {
    // The builder reads the fields through the same list, so a piece at each end of each range builds, and
    // just past it is refused.
    for (const TrackPieceType& t : track_piece_types()) {
        if (t.type == "finish") continue;
        for (const TrackPieceField& f : t.fields)
            for (float v : {f.min, f.max, f.start}) {
                TrackDraft d = TrackDraft::Fresh("T");
                std::string why;
                nlohmann::ordered_json p = TrackDraft::NewPiece(t.type);
                ASSERT_TRUE(d.Insert(1, p, why)) << t.type << ": " << why;
                // Some pairs are refused for reasons of their own (a ramp too steep for its length); the range
                // itself must not be what refuses them.
                if (!d.SetField(1, f.name, v, why)) EXPECT_EQ(why.find("must lie between"), std::string::npos) << t.type << "." << f.name << "=" << v << ": " << why;
                EXPECT_FALSE(d.SetField(1, f.name, f.max + 1.0f, why)) << t.type << "." << f.name;
                EXPECT_NE(why.find("must lie between"), std::string::npos) << why;
            }
    }
    EXPECT_EQ(track_piece_types().back().type, "finish");
}

}  // namespace
}  // namespace sy
