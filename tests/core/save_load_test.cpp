/*
 * Checks the save file from both ends: the exact bytes that SaveProgress writes and what
 * LoadProgress makes of files that are intact, edited, incomplete or unreadable. Most tests fill
 * the SaveData instance, save it, change the JSON on disk through the fixture, load again and
 * compare record and log. Because the instance stays in memory between the two calls, tests that
 * need a clean start call restart_app before loading. The stored hash covers only part of the
 * record, and several tests depend on which part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_json.hpp"
#include "core/vela_save_load.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Reads and writes the save file behind the game's back. The ordered JSON type keeps the keys in
// file order, and write_doc leaves the stored hash as it was, which is what makes an edit
// detectable.
class SaveLoadTest : public test::AppTest {
protected:
    std::string save_path() { return data_.file("SavedGame.json"); }
    std::string save_text() { return test::read_text(save_path()); }
    ordered_json save_doc() { return ordered_json::parse(save_text()); }
    void write_doc(const ordered_json& doc) { test::write_text(save_path(), doc.dump(4)); }
    static bool have_python() {
        std::string out;
        return test::run_command("python3 -c pass", out) == 0;
    }
    // Reprints the file with Python's own JSON writer at indent 4 and with non-ASCII text left
    // unescaped. It uses sys.stdout.write because print would add a newline and break the byte
    // comparison.
    static std::string python_dump(const std::string& json_file) {
        std::string out;
        const int rc = test::run_command(
            "python3 -c \"import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1], encoding='utf-8')), "
            "indent=4, ensure_ascii=False))\" '" + json_file + "'", out);
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
};

// Gathers the values that are hard to write: quotes, a backslash, multi-byte characters, control
// characters, and optional lists that are filled or present but empty. An empty list must come out
// as [] and not as null, which is what an unset one gives.
SaveData busy_record() {
    SaveData r;
    r.playerName = "Jürgen \"Jay\" \\ 車 🚗\n\t\x01\x7f";
    r.Coins = 1234567;
    r.megarampModeLevel = 16;
    for (int i = 0; i < 3; ++i) r.players.push_back({"Car " + std::to_string(i), i != 0});
    r.gameModes = std::vector<ModeSelectionSaveableAttributes>{{"Career", false, 0}, {"Hard", true, 3}};
    r.environments = std::vector<EnvironmentSaveableAttributes>{};
    r.dailyRewardsData = Vela_DailyRewardsSaveableData{};
    r.hashOfSaveData = std::string(64, 'a');
    return r;
}

TEST_F(SaveLoadTest, WriterMatchesAStandardIndentedWriter) {
    if (!have_python()) GTEST_SKIP() << "python3 is not installed";
    for (const SaveData& record : {SaveData{}, busy_record()}) {
        const std::string ours = to_save_json(record);
        const std::string file = data_.file("probe.json");
        test::write_text(file, ours);
        EXPECT_EQ(python_dump(file), ours);
    }
}

// With no file present, loading creates one. The hash is recomputed from SaveObjectJSON and must
// match the stored one, the file must start without a byte order mark, and no .tmp file may be
// left behind.
TEST_F(SaveLoadTest, FirstRunWritesANewRecordWithItsHash) {
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("New Game Creation Successful --> " + save_path()));
    const auto doc = save_doc();
    EXPECT_EQ(doc["playerName"], "(No Name)");
    for (const char* key : {"megarampModeLevel", "GtStuntsModeLevel", "ChallengeModeLevel", "HardModeLevel",
                            "parkingModeLevel", "DrawLineLevel", "ClearLotLevel", "ParkingJamLevel"})
        EXPECT_EQ(doc[key], 1) << key;
    EXPECT_EQ(doc["Coins"], 0);
    EXPECT_EQ(doc["players"], ordered_json::array());
    EXPECT_TRUE(doc["gameModes"].is_null());
    EXPECT_TRUE(doc["dailyRewardsData"].is_null());
    const std::string hash = doc["hashOfSaveData"].get<std::string>();
    EXPECT_TRUE(std::regex_match(hash, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(hash, Vela_SaveLoad::HashGenerator(Vela_SaveLoad::SaveObjectJSON()));
    EXPECT_EQ(doc.begin().key(), "playerName");
    EXPECT_NE(save_text().substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_FALSE(fs::exists(save_path() + ".tmp"));
}

// Fixed digests pin the algorithm and the lower-case hex form. A change in either would make saves
// written earlier look modified.
TEST_F(SaveLoadTest, HashIsPlainSha256) {
    EXPECT_EQ(Vela_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Vela_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(SaveLoadTest, SavingTwiceWritesTheSameBytesAndReloads) {
    SaveData::Instance() = busy_record();
    Vela_SaveLoad::SaveProgress();
    const std::string first = save_text();
    // The first save replaces the made-up hash of busy_record with a real one. The second can give
    // the same bytes only because the hash leaves its own field out.
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(save_text(), first);

    // Copied after saving, so that it carries the real hash, and before restart_app, which clears
    // the instance.
    const SaveData saved = SaveData::Instance();
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("Game Load Successful --> " + save_path()));
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    SaveData expected = saved;
    expected.playerName = "Jürgen \"Jay\" \\ 車 🚗\n\t\x01\x7f";
    EXPECT_EQ(SaveData::Instance(), expected);
}

// Each case changes one key and keeps the old hash. Setting Coins from 40 to 99999 no longer fits
// the hash and resets the record; setting ChallengeModeLevel to 15 goes unnoticed, and the 40
// coins survive.
TEST_F(SaveLoadTest, OnlyHashedFieldsRevealAnEdit) {
    struct Case {
        const char* key;
        ordered_json value;
        bool detected;
    };
    const Case cases[] = {{"Coins", 99999, true},
                          {"playerName", "Cheater", true},
                          {"ParkingJamLevel", 30, true},
                          {"ChallengeModeLevel", 15, false},
                          {"usevibration", false, false},
                          {"ParkingJamModeCompleted", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Every case needs a new record and an empty log, or the warning from an earlier case
        // would be found again.
        restart_app();
        Vela_SaveLoad::DeleteProgress();
        SaveData::Instance().Coins = 40;
        Vela_SaveLoad::SaveProgress();
        auto doc = save_doc();
        doc[c.key] = c.value;
        write_doc(doc);

        restart_app();
        Vela_SaveLoad::LoadProgress();
        EXPECT_EQ(log().contains("Save file modification detected, Resetting your progress !", LogLevel::Warning),
                  c.detected);
        if (c.detected) {
            // The whole record is compared with a new one. Only the hash is copied over, because
            // the reset computes it and a default record has none.
            EXPECT_EQ(SaveData::Instance(), [] {
                SaveData fresh;
                fresh.hashOfSaveData = SaveData::Instance().hashOfSaveData;
                return fresh;
            }());
            // The reset record is saved and passes the next load.
            EXPECT_EQ(save_doc()["Coins"], 0);
            restart_app();
            Vela_SaveLoad::LoadProgress();
            EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
        } else {
            EXPECT_EQ(SaveData::Instance().Coins, 40);
        }
    }
}

// There is no restart here on purpose: loading writes over the record in memory, so a key absent
// from the file leaves the 7 in place. The result still fits the stored hash, hence no warning.
TEST_F(SaveLoadTest, MissingKeyKeepsTheValueInMemory) {
    SaveData::Instance().ParkingJamLevel = 7;
    Vela_SaveLoad::SaveProgress();
    auto doc = save_doc();
    doc.erase("ParkingJamLevel");
    write_doc(doc);
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().ParkingJamLevel, 7);
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
}

// A bad value costs only its own field, even inside a list, and the warning gives its path, such
// as players[0].Locked. Coins staying at 50 also shows that the record was not reset.
TEST_F(SaveLoadTest, WrongTypeKeepsTheFieldAndWarns) {
    SaveData::Instance().Coins = 50;
    SaveData::Instance().players = {{"Jeep", true}};
    Vela_SaveLoad::SaveProgress();
    auto doc = save_doc();
    doc["Coins"] = "lots";
    doc["usevibration"] = 3;
    doc["players"][0]["Locked"] = "no";
    write_doc(doc);
    SaveData::Instance().usevibration = true;
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    EXPECT_TRUE(SaveData::Instance().usevibration);
    EXPECT_TRUE(log().contains("\"Coins\" has a value of the wrong type", LogLevel::Warning));
    EXPECT_TRUE(log().contains("\"usevibration\" has a value of the wrong type", LogLevel::Warning));
    EXPECT_TRUE(log().contains("\"players[0].Locked\" has a value of the wrong type", LogLevel::Warning));
}

TEST_F(SaveLoadTest, UnreadableFileIsKeptAndANewGameStarts) {
    // Covers text that is not JSON, a cut-off object, valid JSON whose top level is not an object,
    // invalid UTF-8, and nesting 100000 deep, which must not exhaust the stack.
    const std::string bad[] = {"", "{\"playerName\": \"A\", \"Coins\": 5", "garbage \x01\x02", "[1, 2, 3]", "42",
                               "{\"playerName\": \"\xff\xfe\"}", std::string(100000, '[') + std::string(100000, ']')};
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes);
        restart_app();
        // A value no new game has, so the 0 checked below proves that the record in memory was
        // replaced too.
        SaveData::Instance().Coins = 77;
        test::write_text(save_path(), bytes);
        Vela_SaveLoad::LoadProgress();
        // The files outlast restart_app, so from the second round on a .corrupt file already
        // exists and has to be replaced by the newest bytes.
        EXPECT_EQ(test::read_text(save_path() + ".corrupt"), bytes);
        EXPECT_TRUE(log().contains(save_path(), LogLevel::Warning));
        EXPECT_EQ(SaveData::Instance().Coins, 0);
        EXPECT_EQ(save_doc()["hashOfSaveData"], Vela_SaveLoad::HashGenerator(Vela_SaveLoad::SaveObjectJSON()));
    }
}

// A directory in the save's place exists but cannot be opened as a file. It must be moved with its
// contents, which also frees the name for the new save.
TEST_F(SaveLoadTest, FileThatCannotBeReadIsMovedAsideWhole) {
    fs::create_directories(save_path());  // exists, but cannot be read as a file
    test::write_text(save_path() + "/inside", "kept");
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("could not be read", LogLevel::Warning));
    EXPECT_EQ(test::read_text(save_path() + ".corrupt/inside"), "kept");
    EXPECT_EQ(save_doc()["Coins"], 0);
}

// Deleting does not touch the record in memory: the 12 coins remain, and a later SaveProgress
// would write them out again.
TEST_F(SaveLoadTest, DeleteProgressRemovesOnlyTheFile) {
    Vela_SaveLoad::DeleteProgress();  // no file: nothing happens
    SaveData::Instance().Coins = 12;
    Vela_SaveLoad::SaveProgress();
    ASSERT_TRUE(fs::exists(save_path()));
    Vela_SaveLoad::DeleteProgress();
    EXPECT_FALSE(fs::exists(save_path()));
    EXPECT_EQ(SaveData::Instance().Coins, 12);
}

// This copy is what gets hashed. Fields outside the hash are held at their new-record values, so
// changing them cannot alter it, and hashOfSaveData stays unset so that the hash never depends on
// itself. A field newly added to the copy changes the hash of existing saves.
TEST_F(SaveLoadTest, HashCopyLeavesUncoveredFieldsAtNewRecordValues) {
    SaveData& r = SaveData::Instance();
    r.ChallengeModeLevel = 9;
    r.usevibration = false;
    r.HammerPowerUps = 3;
    r.ParkingJamModeCompleted = true;
    r.hashOfSaveData = "x";
    r.Coins = 5;
    r.ParkingJamLevel = 4;
    const SaveData copy = Vela_SaveLoad::SaveObjectCreator();
    EXPECT_EQ(copy.ChallengeModeLevel, 1);
    EXPECT_TRUE(copy.usevibration);
    EXPECT_EQ(copy.HammerPowerUps, 0);
    EXPECT_FALSE(copy.ParkingJamModeCompleted);
    EXPECT_FALSE(copy.hashOfSaveData.has_value());
    EXPECT_EQ(copy.Coins, 5);
    EXPECT_EQ(copy.ParkingJamLevel, 4);
}

}  // namespace
}  // namespace sy
