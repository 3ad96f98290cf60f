// The strict reader of level records: a shipped record reads, and each kind of fault is one message that
// names the file, the level and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "parkingjam/level_data.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Reads the thirty shipped level files, then damages copies of level 8 in one place at a time and
// checks that the reader refuses each with a fitting message. These counts are the limits that
// indices are checked against: with 11 vehicle templates the highest valid index is 10, and with 3
// lots it is 2.
const LevelTemplateCounts kCounts{11, 5, 2, 3};

class ParkingJamLevelData : public AppTest {
protected:
    // Parses the file afresh on each call, so an edit made for one case never carries over to the
    // next.
    nlohmann::json level_eight() { return nlohmann::json::parse(read_text(app().content_path("levels/parkingjam/level_08.json"))); }
};

TEST_F(ParkingJamLevelData, ShippedRecordsRead) {
    for (int n = 1; n <= 30; ++n) {
        char rel[64];
        // Pads the number to two digits, so 1 gives level_01.json.
        std::snprintf(rel, sizeof rel, "levels/parkingjam/level_%02d.json", n);
        const std::string name = app().content_path(rel);
        std::string error;
        auto r = ReadLevelData(name, n, kCounts, error);
        ASSERT_TRUE(r.has_value()) << error;
        // A record without a solution would still be read, but the tests that play the stored
        // solutions need at least one swipe.
        EXPECT_FALSE(r->solution.empty()) << n;
    }
}

TEST_F(ParkingJamLevelData, FaultsNameTheFileTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // The bad indices sit right at the limit where they can: 11 vehicle templates make 11 the
    // first invalid index, and 3 lots make 3 the first. The last text in a row is the part of the
    // message that must name the field, with its position where the fault is in one element.
    const std::vector<Case> cases = {
        {"vehicle index outside the templates", [](auto& j) { j["vehiclePrefabIndexArr"][0] = 11; }, "vehiclePrefabIndexArr[0]"},
        {"negative obstacle index", [](auto& j) { j["hurdlePrefabIndexArr"][0] = -1; }, "hurdlePrefabIndexArr[0]"},
        {"lot outside the templates", [](auto& j) { j["envPatchIndex"] = 3; }, "envPatchIndex"},
        {"unequal vehicle arrays", [](auto& j) { j["vehicleROTArr"].erase(0); }, "vehicleROTArr"},
        {"unequal obstacle arrays", [](auto& j) { j["hurdleSCLArr"].push_back({1, 1, 1}); }, "hurdleSCLArr"},
        {"waypoint count and list differ", [](auto& j) { j["characterWPArr"][0]["waypointsCount"] = 7; }, "characterWPArr[0]"},
        {"missing field", [](auto& j) { j.erase("vehiclePOSArr"); }, "vehiclePOSArr"},
        {"a position that is no vector", [](auto& j) { j["vehiclePOSArr"][1] = {1, 2}; }, "vehiclePOSArr[1]"},
        {"unknown field", [](auto& j) { j["vehicleColours"] = 3; }, "vehicleColours"},
        {"swipe names no vehicle", [](auto& j) { j["solution"][0]["vehicle"] = 99; }, "solution[0].vehicle"},
        {"variant out of range", [](auto& j) { j["envNum"] = 3; }, "envNum"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = level_eight();
        c.edit(j);
        std::string error;
        // The edited record goes back to text because the parser takes text. No file is opened
        // here; the name is passed in for the message.
        auto r = ParseLevelData(j.dump(), "level_08.json", 8, kCounts, error);
        EXPECT_FALSE(r.has_value()) << c.what;
        EXPECT_NE(error.find("level_08.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("level 8"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        // A line break would mean more than one message for a single fault.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    std::string error;
    // Text that is not JSON has no field to name, but the message must still begin with the file
    // and the level.
    EXPECT_FALSE(ParseLevelData("{not json", "bad.json", 3, kCounts, error).has_value());
    EXPECT_NE(error.find("bad.json: level 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace sy::test
