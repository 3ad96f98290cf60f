// The strict reader of level records: a shipped record reads, and each kind of fault is one message that
// names the file, the level and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "parkingjam/level_data.hpp"
#include "tests/parkingjam/shipped_templates.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Checks the level record reader from both sides: the 30 shipped files must read, and a spoiled
// record must be refused with a message that says where the fault is. The refusals start from the
// shipped level 8 as a JSON tree, so a case is a small edit of a good record and the refusal comes
// from that edit. The edited tree goes back to text and through ParseLevelData, while the shipped
// files go through ReadLevelData by path. Both get the same template counts, which set the index
// limits.
const LevelTemplateCounts kCounts = shipped_templates();

class ParkingJamLevelData : public AppTest {
protected:
    // Parses the file anew on each call, so a caller may edit its tree without spoiling the next
    // one.
    nlohmann::json level_eight() { return nlohmann::json::parse(read_text(app().content_path("levels/parkingjam/level_08.json"))); }
};

TEST_F(ParkingJamLevelData, ShippedRecordsRead) {
    for (int n = 1; n <= 30; ++n) {
        char rel[64];
        // Pads to two digits: 1 gives level_01.json and 30 gives level_30.json, a path of 31
        // characters that fits the buffer with its terminator.
        std::snprintf(rel, sizeof rel, "levels/parkingjam/level_%02d.json", n);
        const std::string name = app().content_path(rel);
        std::string error;
        auto r = ReadLevelData(name, n, kCounts, error);
        // Fatal, because the lines below dereference r.
        ASSERT_TRUE(r.has_value()) << error;
        EXPECT_FALSE(r->solution.empty()) << n;
        ASSERT_TRUE(r->depth.has_value()) << n;
        // The stored solution has to be as long as the shortest one on record: with 6 swipes in
        // the solution, shortestSwipes must be 6.
        EXPECT_EQ(r->depth->shortestSwipes, static_cast<int>(r->solution.size())) << n;
    }
}

TEST_F(ParkingJamLevelData, FaultsNameTheFileTheLevelAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // With 11 vehicle types the valid indices are 0 to 10, so 11 is the first bad one; with 3
    // lots, so is envPatchIndex 3. 4294967297 is 2^32 + 1, which cut to 32 bits becomes 1, a valid
    // index, so the range check has to see the wide value. 1e39 is above the largest float, about
    // 3.4e38, while 1e30 still fits in one and has to fail as a position.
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
        // Whole numbers that would wrap to a small one when narrowed.
        {"lot number that wraps", [](auto& j) { j["envPatchIndex"] = 4294967297ull; }, "envPatchIndex"},
        {"move count that wraps", [](auto& j) { j["totalMoves"] = 4294967297ull; }, "totalMoves"},
        {"vehicle type that wraps", [](auto& j) { j["vehiclePrefabIndexArr"][0] = 4294967297ull; }, "vehiclePrefabIndexArr[0]"},
        {"negative move count", [](auto& j) { j["totalMoves"] = -1; }, "totalMoves"},
        {"boss level without moves", [](auto& j) { j["isBossLevel"] = true, j["totalMoves"] = 0; }, "totalMoves"},
        // Nested records are as strict as the record.
        {"unknown key in a pedestrian path", [](auto& j) { j["characterWPArr"][0]["speed"] = 2; }, "characterWPArr[0].speed"},
        {"unknown key in a swipe", [](auto& j) { j["solution"][0]["hold"] = true; }, "solution[0].hold"},
        {"swipe without a direction", [](auto& j) { j["solution"][0].erase("swipe"); }, "solution[0].swipe"},
        {"depth figures not an object", [](auto& j) { j["depth"] = 3; }, "\"depth\""},
        {"unknown depth figure", [](auto& j) { j["depth"]["fun"] = 1; }, "depth.fun"},
        {"a share above one", [](auto& j) { j["depth"]["deadEndFirstMoves"] = 1.5; }, "depth.deadEndFirstMoves"},
        {"more repositioning than swipes", [](auto& j) { j["depth"]["repositioningMoves"] = 99; }, "depth.repositioningMoves"},
        // Vehicles that could never be moved out.
        {"vehicle on top of another", [](auto& j) { j["vehiclePOSArr"][1] = j["vehiclePOSArr"][0]; }, "vehiclePOSArr[1]"},
        {"vehicle off the lot", [](auto& j) { j["vehiclePOSArr"][0][0] = 40; }, "vehiclePOSArr[0]"},
        {"vehicle far beyond anything", [](auto& j) { j["vehiclePOSArr"][0][0] = 1e30; }, "vehiclePOSArr[0]"},
        {"vehicle beyond a float", [](auto& j) { j["vehiclePOSArr"][0][2] = 1e39; }, "vehiclePOSArr[0]"},
        {"vehicle turned off the axes", [](auto& j) { j["vehicleROTArr"][0] = {0, 45, 0}; }, "vehicleROTArr[0]"},
        {"vehicle tipped over", [](auto& j) { j["vehicleROTArr"][0] = {90, 0, 0}; }, "vehicleROTArr[0]"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = level_eight();
        c.edit(j);
        std::string error;
        auto r = ParseLevelData(j.dump(), "level_08.json", 8, kCounts, error);
        EXPECT_FALSE(r.has_value()) << c.what;
        EXPECT_NE(error.find("level_08.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("level 8"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        // A line break anywhere in the message fails the case, even a trailing one.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    std::string error;
    // Text that is not JSON has no field to name, so only the file and the level are looked for.
    EXPECT_FALSE(ParseLevelData("{not json", "bad.json", 3, kCounts, error).has_value());
    EXPECT_NE(error.find("bad.json: level 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace sy::test
