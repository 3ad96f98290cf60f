// The proof run: the expert autopilot finishes a track it can, and says where it fell on one it cannot.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "driving/editor/track_draft.hpp"
#include "driving/editor/track_verifier.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class TrackVerifierTest : public AppTest {
protected:
    nlohmann::json objects() {
        std::ifstream in(app().options().content_dir + "/scenes/TrackEditor.json");
        nlohmann::json doc = nlohmann::json::parse(in), out = nlohmann::json::array();
        for (const auto& o : doc["objects"])
            if (o["name"] == "Physics" || o["name"] == "Players") out.push_back(o);
        return out;
    }
};

TEST_F(TrackVerifierTest, TheExpertFinishesATrackOrSaysWhereItFell) {
    TrackDraft d = TrackDraft::Fresh("T");
    std::string why;
    ASSERT_TRUE(d.Insert(1, TrackDraft::NewPiece("straight"), why));
    ASSERT_TRUE(d.Insert(2, TrackDraft::NewPiece("kicker"), why));
    const TrackVerifier::Outcome ok = TrackVerifier::Run(d.Text(), objects(), app().options().content_dir, 0);
    EXPECT_TRUE(ok.finishable) << ok.reason;
    EXPECT_GT(ok.seconds, 3.0f);
    // A jump straight from the start: no car is fast enough at the lip, and it falls into the gap.
    ASSERT_TRUE(d.SetField(0, "length", 2, why)) << why;
    ASSERT_TRUE(d.Remove(1, why)) << why;
    ASSERT_TRUE(d.SetField(2, "length", 40, why)) << why;
    ASSERT_TRUE(d.SetField(2, "speed", 30, why)) << why;
    // Wherever the bot fails on a loop followed by a jump, the piece named is where the car left the road, not
    // a later piece it fell past.
    TrackDraft e = TrackDraft::Fresh("E");
    for (const char* t : {"straight", "loop", "straight", "kicker", "straight"}) ASSERT_TRUE(e.Insert(e.Count() - 1, TrackDraft::NewPiece(t), why)) << why;
    const TrackVerifier::Outcome eo = TrackVerifier::Run(e.Text(), objects(), app().options().content_dir, 0);
    if (!eo.finishable) EXPECT_LT(eo.piece, e.Count() - 1) << eo.reason;
    const TrackVerifier::Outcome bad = TrackVerifier::Run(d.Text(), objects(), app().options().content_dir, 0);
    EXPECT_FALSE(bad.finishable);
    // It falls, or it waits short of a jump it cannot make: either way the piece is named.
    EXPECT_TRUE(bad.reason.rfind("Fell off at piece", 0) == 0 || bad.reason.rfind("Got stuck at piece", 0) == 0) << bad.reason;
    EXPECT_LE(bad.piece, 2);
}

}  // namespace
}  // namespace sy::test
