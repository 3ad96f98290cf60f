// The player's tracks in the data folder: one file each, read back as written; a broken or hand-changed file
// is set aside with one warning while the others load; a newer version's file is left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "driving/editor/player_tracks.hpp"
#include "driving/editor/track_draft.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

namespace fs = std::filesystem;

class PlayerTracksTest : public AppTest {};

PlayerTrack a_track(const std::string& name) {
    PlayerTrack t;
    TrackDraft d = TrackDraft::Fresh(name);
    std::string why;
    d.Insert(1, TrackDraft::NewPiece("loop"), why);
    t.name = name;
    t.level = d.Text();
    return t;
}

TEST_F(PlayerTracksTest, TracksRoundTripAndABrokenFileIsSetAside) {
    PlayerTracks store(app());
    PlayerTrack a = a_track("First"), b = a_track("Second"), c = a_track("Third");
    b.finishable = true;
    b.par = 21.37f;
    ASSERT_TRUE(store.Save(a));
    ASSERT_TRUE(store.Save(b));
    ASSERT_TRUE(store.Save(c));
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(c.id, 3);
    auto all = store.LoadAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].name, "Second");
    EXPECT_TRUE(all[1].finishable);
    EXPECT_FLOAT_EQ(all[1].par, 21.37f);
    EXPECT_EQ(all[1].level, b.level);

    // Cut off, changed by hand (proven by hand), and a newer version's.
    const std::string one = read_text(store.PathOf(1));
    write_text(store.PathOf(1), one.substr(0, one.size() / 2));
    std::string two = read_text(store.PathOf(2));
    write_text(store.PathOf(3), [&] {
        std::string t = read_text(store.PathOf(3));
        t.replace(t.find("\"finishable\": false"), 19, "\"finishable\": true");
        return t;
    }());
    two.replace(two.find("\"version\": 1"), 12, "\"version\": 7");
    write_text(store.PathOf(4), [&] {
        std::string t = two;
        t.replace(t.find("\"id\": 2"), 7, "\"id\": 4");
        return t;
    }());
    all = store.LoadAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, 2);
    EXPECT_TRUE(fs::exists(store.PathOf(1) + ".broken"));
    EXPECT_TRUE(fs::exists(store.PathOf(3) + ".broken"));
    EXPECT_TRUE(fs::exists(store.PathOf(4)));  // a newer game's file is not ours to move
    EXPECT_TRUE(log_has("Player track tracks/track_1.json is broken"));
    EXPECT_TRUE(log_has("tracks/track_3.json: field \"hash\": does not match"));
    EXPECT_TRUE(log_has("Player track tracks/track_4.json left as it is"));
    // A new track does not take the number of one set aside.
    PlayerTrack d = a_track("Fourth");
    ASSERT_TRUE(store.Save(d));
    EXPECT_EQ(d.id, 5);
    EXPECT_TRUE(store.Delete(2));
    EXPECT_EQ(store.LoadAll().size(), 1u);
}

}  // namespace
}  // namespace sy::test
