// Share codes: a built track goes to a short code and back unchanged; every kind of bad code is refused with
// one message for the player and leaves nothing changed.
#include <gtest/gtest.h>

#include <zlib.h>

#include <nlohmann/json.hpp>

#include "driving/editor/track_code.hpp"
#include "driving/editor/track_draft.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

TrackDraft loop_and_gap_track() {
    TrackDraft d = TrackDraft::Fresh("Loop and gap");
    std::string why;
    EXPECT_TRUE(d.Insert(1, TrackDraft::NewPiece("curve"), why)) << why;
    EXPECT_TRUE(d.Insert(2, TrackDraft::NewPiece("straight"), why)) << why;
    EXPECT_TRUE(d.Insert(3, TrackDraft::NewPiece("loop"), why)) << why;
    EXPECT_TRUE(d.Insert(4, TrackDraft::NewPiece("straight"), why)) << why;
    EXPECT_TRUE(d.Insert(5, TrackDraft::NewPiece("kicker"), why)) << why;  // brings its gap
    EXPECT_TRUE(d.Insert(7, TrackDraft::NewPiece("straight"), why)) << why;
    EXPECT_TRUE(d.SetItem(2, "coins", 5, why)) << why;
    EXPECT_TRUE(d.SetItem(4, "star", 1, why)) << why;
    EXPECT_TRUE(d.SetItem(7, "nitro", 1, why)) << why;
    return d;
}

TEST(TrackCode, ATrackGoesToAShortCodeAndBack) {
    const TrackDraft d = loop_and_gap_track();
    std::string error, back;
    const std::string code = TrackCode::encode(d.Text(), error);
    ASSERT_FALSE(code.empty()) << error;
    EXPECT_EQ(code.rfind("SY1.", 0), 0u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4), std::string::npos) << code;
    EXPECT_LE(code.size(), 300u) << code;
    std::printf("a %d-piece track: %zu characters of code (%zu of JSON)\n", d.Count(), code.size(), d.Text().size());
    ASSERT_TRUE(TrackCode::decode(code, back, error)) << error;
    EXPECT_EQ(back, d.Text());
    // What a chat adds round a pasted code does not matter.
    ASSERT_TRUE(TrackCode::decode("  " + code.substr(0, 20) + "\n" + code.substr(20) + " \r\n", back, error)) << error;
    EXPECT_EQ(back, d.Text());
}

// A hand-made code: the JSON packed as a later or a hostile game would pack it.
std::string pack(const std::string& json, const std::string& prefix = "SY1.", bool good_crc = true) {
    std::string error;
    std::string code = TrackCode::encode(json, error);
    if (!good_crc) {
        // Change a character of the checksum (the last six carry only it and the packing's tail).
        char& c = code[code.size() - 3];
        c = c == 'A' ? 'Q' : 'A';
    }
    return prefix + code.substr(4);
}

TEST(TrackCode, BadCodesAreRefusedWithOneMessage) {
    const std::string good = loop_and_gap_track().Text();
    nlohmann::json many = nlohmann::json::parse(good);
    many["pieces"] = nlohmann::json::array();
    for (int i = 0; i < 400; ++i) many["pieces"].push_back({{"type", "straight"}, {"length", 10}});
    many["pieces"].push_back({{"type", "finish"}});
    nlohmann::json wide = nlohmann::json::parse(good);
    wide["pieces"][3]["radius"] = 3;
    nlohmann::json unknown = nlohmann::json::parse(good);
    unknown["pieces"][1]["type"] = "teleporter";
    const std::string bomb(200000, ' ');  // unpacks to more than any track holds
    struct Case {
        std::string code, says;
    } cases[] = {
        {"", "no track code"},
        {"hello there", "not a track code"},
        {"https://example.com/SY1.abc", "not a track code"},
        {"SYX.abcd", "not a track code"},
        {"SY0." + pack(good).substr(4), "not a track code"},
        {pack(good, "SY2."), "newer version"},
        {pack(good, "SY99999."), "not a track code"},
        {"SY1.ab$d", "damaged"},
        {"SY1.a", "damaged"},
        {pack(good).substr(0, 60), "damaged"},
        {pack(good, "SY1.", false), "damaged"},
        {"SY1.AAAAAAAAAAAAAAAA", "damaged"},
        {pack("[1, 2, 3]"), "cannot be built"},
        {pack("{\"pieces\": [}"), "cannot be built"},
        {pack(many.dump()), "at most 200"},
        {pack(wide.dump()), "\"radius\": must lie between 8 and 12"},
        {pack(unknown.dump()), "unknown piece \"teleporter\""},
        {pack(bomb), "far more than any track"},
        {"SY1." + std::string(20000, 'A'), "far longer"},
    };
    for (const Case& c : cases) {
        std::string json = "untouched", error;
        EXPECT_FALSE(TrackCode::decode(c.code, json, error)) << c.code.substr(0, 80);
        EXPECT_NE(error.find(c.says), std::string::npos) << "code " << c.code.substr(0, 60) << " said: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(json.empty());
    }
}

}  // namespace
}  // namespace sy
