/*
 * Checks how the game's save record gets to disk and back: its JSON text, the hash stored with it,
 * and what a load does with an older, edited, incomplete or unreadable file. The usual path is to
 * fill the shared SaveData::Instance(), save it, change the file through a JSON document, load it,
 * and then compare memory, file and log. restart_app() stands for closing and reopening the game:
 * the file stays and the log starts empty. Tests that leave it out before a load do so because
 * values still in memory are what they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_json.hpp"
#include "core/vela_save_load.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The document helpers use ordered_json, so a save that is parsed and dumped again keeps its key
// order and differs from the written one only where a test changed it.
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
    // Parses the file and prints it again with Python's json module. sys.stdout.write adds no
    // newline and ensure_ascii=False leaves letters such as ü alone, so the output can be compared
    // byte for byte. The path goes to the shell in single quotes and must not contain one.
    static std::string python_dump(const std::string& json_file) {
        std::string out;
        const int rc = test::run_command(
            "python3 -c \"import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1], encoding='utf-8')), "
            "indent=4, ensure_ascii=False))\" '" + json_file + "'", out);
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
};

// Awkward values for the writer: quotes, a backslash, characters of two, three and four UTF-8
// bytes, control characters, and a list that is present but empty. The 64 letters in
// hashOfSaveData are a filler that the first save replaces.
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
    // regex_match tests the whole string, so this means exactly 64 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(hash, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(hash, Vela_SaveLoad::HashGenerator(Vela_SaveLoad::SaveObjectJSON()));
    // ordered_json keeps the order found in the file, so this sees the writer's real first key;
    // plain nlohmann::json would sort the keys and hide a change of order.
    EXPECT_EQ(doc.begin().key(), "playerName");
    EXPECT_NE(save_text().substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_FALSE(fs::exists(save_path() + ".tmp"));
}

// Compares with well-known SHA-256 results, so no key or salt may be mixed in first. A different
// hash would no longer match the ones in existing saves.
TEST_F(SaveLoadTest, HashIsPlainSha256) {
    EXPECT_EQ(Vela_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Vela_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The first save starts from the filler hash, the second from the real one. Equal bytes show that
// the hash already in the record has no influence on the new one.
TEST_F(SaveLoadTest, SavingTwiceWritesTheSameBytesAndReloads) {
    SaveData::Instance() = busy_record();
    Vela_SaveLoad::SaveProgress();
    const std::string first = save_text();
    Vela_SaveLoad::SaveProgress();
    EXPECT_EQ(save_text(), first);

    const SaveData saved = SaveData::Instance();
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("Game Load Successful --> " + save_path()));
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    SaveData expected = saved;
    // Set from the literal again: had saving altered the name in memory, `saved` would carry the
    // altered name and the comparison would pass unnoticed.
    expected.playerName = "Jürgen \"Jay\" \\ 車 🚗\n\t\x01\x7f";
    EXPECT_EQ(SaveData::Instance(), expected);
}

// A record with a value other than its new-record one in every field, so an edit of any of them shows.
SaveData every_field_set() {
    // The hash stays unset, so a test that compares a loaded record with this one copies the
    // loaded hash over first.
    SaveData r;
    r.playerName = "Old Save";
    r.playerAvatarIndex = 2;
    r.RemoveAds = true;
    r.megarampModeLevel = 7;
    r.GtStuntsModeLevel = 4;
    r.ChallengeModeLevel = 3;
    r.HardModeLevel = 2;
    r.parkingModeLevel = 5;
    r.DrawLineLevel = 6;
    r.ClearLotLevel = 8;
    r.Coins = 4321;
    r.ParkingJamLevel = 9;
    r.usevibration = false;
    r.currentVehiclePack = 1;
    r.currentTrailPack = 2;
    r.BarrierPowerUps = 3;
    r.CharacterPowerUps = 4;
    r.HammerPowerUps = 5;
    r.CrusherPowerUps = 6;
    r.BarrierPowerUpTutorial = true;
    r.CharacterPowerUpTutorial = true;
    r.HammerPowerUpTutorial = true;
    r.CrusherPowerUpTutorial = true;
    r.ParkingJamModeCompleted = true;
    r.players = {{"Jeep", false}, {"Buggy", true}};
    r.gameModes = std::vector<ModeSelectionSaveableAttributes>{{"Career", false, 0}, {"Hard", true, 2}};
    r.environments = std::vector<EnvironmentSaveableAttributes>{{"Sunny", false}};
    Vela_DailyRewardsSaveableData daily;
    daily.rewards = {{"Day 1", true}, {"Day 2", false}};
    daily.lastRewardClaimTime = "1/3/2027 9:15:00 AM";
    r.dailyRewardsData = daily;
    return r;
}

// The fields the hash covered before it covered them all; saves written then hold a hash of these only.
const std::set<std::string> kOldHashedFields = {"playerName", "playerAvatarIndex", "RemoveAds", "megarampModeLevel",
                                                "GtStuntsModeLevel", "HardModeLevel", "parkingModeLevel", "Coins",
                                                "players", "gameModes", "environments", "dailyRewardsData",
                                                "DrawLineLevel", "ClearLotLevel", "ParkingJamLevel"};

// The file an earlier version of the game wrote for `record`: its hash over the old fields, the others at
// their new-record values. Made here from the field list, not by the game's code.
std::string written_in_old_form(SaveData record) {
    record.hashOfSaveData.reset();
    // `live` holds the record's values, `copy` those of a new record, and the loop lays the listed
    // fields of the first over the second. For every_field_set() Coins is hashed as 4321, but
    // ChallengeModeLevel as 1 and not as 3.
    const ordered_json live = ordered_json::parse(to_save_json(record));
    ordered_json copy = ordered_json::parse(to_save_json(SaveData{}));
    for (const auto& key : kOldHashedFields) copy[key] = live[key];
    // The mixed document goes through a SaveData and out by to_save_json(), because the hash is
    // over the writer's exact text, key order and layout included. A report from the reader would
    // mean this helper is wrong, so it fails the test.
    SaveData hashed;
    SaveJsonReader([](const std::string& key) { ADD_FAILURE() << key; }).read_fields(hashed, nlohmann::json::parse(copy.dump()));
    record.hashOfSaveData = Vela_SaveLoad::HashGenerator(to_save_json(hashed));
    return to_save_json(record);
}

// Changes one value inside `v`: a number goes up by one, a flag flips, a text grows; in a list or a
// sub-record the first (or the last) value inside it.
void change_one_value(ordered_json& v, bool last) {
    if (v.is_boolean()) v = !v.get<bool>();
    else if (v.is_number_integer()) v = v.get<long long>() + 1;
    else if (v.is_string()) v = v.get<std::string>() + "x";
    else if (v.is_array() && !v.empty()) change_one_value(last ? v.back() : v.front(), last);
    else if (v.is_object() && !v.empty()) change_one_value(last ? (--v.end()).value() : v.begin().value(), last);
    else ADD_FAILURE() << "nothing to change in " << v.dump();
}

// Every saved field, edited one at a time in a save of each form: an edit of a field its hash covers is
// found, the save kept beside it and the game started anew; in a save of the old form an edit of a field
// that form did not cover loads (as it always did), and the save is then written back in the whole form.
TEST_F(SaveLoadTest, AnEditOfAnyHashedFieldIsFoundInEitherForm) {
    // The keys come from SaveData::visit(), so a new field joins this test by itself. The hash
    // must be visited last, since pop_back() drops that entry: it is the one value the hash cannot
    // cover.
    std::vector<std::string> keys;
    SaveData probe;
    SaveData::visit(probe, [&keys](const char* key, const auto&) { keys.emplace_back(key); });
    ASSERT_EQ(keys.back(), "hashOfSaveData");
    keys.pop_back();
    for (const bool old_form : {false, true})
        for (const std::string& key : keys)
            for (const bool last : {false, true}) {
                SCOPED_TRACE(std::string(old_form ? "old form, " : "whole form, ") + key + (last ? ", last value" : ""));
                restart_app();
                // The save of the round before is still on disk, as restart_app() leaves it there.
                Vela_SaveLoad::DeleteProgress();
                SaveData::Instance() = every_field_set();
                if (old_form) test::write_text(save_path(), written_in_old_form(every_field_set()));
                else Vela_SaveLoad::SaveProgress();
                // The stored hash stays the one made before the edit, which is what lets the load
                // notice the changed value.
                auto doc = save_doc();
                change_one_value(doc[key], last);
                const std::string edited = doc.dump(4);
                test::write_text(save_path(), edited);

                restart_app();
                Vela_SaveLoad::LoadProgress();
                // In the old form usevibration, for one, is not in the list, so its edit must load
                // without a warning. Comparing with `covered` checks the absence of the message as
                // well as its presence.
                const bool covered = !old_form || kOldHashedFields.count(key) != 0;
                EXPECT_EQ(log().contains("Save file modification detected, Resetting your progress !", LogLevel::Warning), covered);
                if (covered) {
                    EXPECT_EQ(test::read_text(save_path() + ".corrupt"), edited);
                    EXPECT_TRUE(log().contains("The modified save is kept as " + save_path() + ".corrupt", LogLevel::Warning));
                    // A new game has a hash of its own, so that one is copied over; the rest must
                    // equal a default record.
                    SaveData fresh;
                    fresh.hashOfSaveData = SaveData::Instance().hashOfSaveData;
                    EXPECT_EQ(SaveData::Instance(), fresh);
                    EXPECT_EQ(save_doc()["Coins"], 0);
                } else {
                    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
                    EXPECT_EQ(ordered_json::parse(to_save_json(SaveData::Instance()))[key], doc[key]);
                    EXPECT_EQ(save_doc()[key], doc[key]) << "the save was not written back";
                }
                // Either way the file the game leaves loads again as it is.
                const SaveData loaded = SaveData::Instance();
                restart_app();
                Vela_SaveLoad::LoadProgress();
                EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
                EXPECT_EQ(SaveData::Instance(), loaded);
                // Rounds that found no edit leave no such file, and fs::remove then just returns
                // false. Removing it keeps a later round from meeting this one's copy.
                fs::remove(save_path() + ".corrupt");
            }
}

// A save as the game wrote it before the hash covered every field (these very bytes): it loads with all
// its values and no warning, and is written back at once with the hash over every field, so an edit of
// `ChallengeModeLevel`, which that hash left out, is found from then on.
TEST_F(SaveLoadTest, ASaveOfTheOldFormLoadsAndIsWrittenBackWhole) {
    // Keep this text byte for byte, with its indent, its key order and no newline at the end: it
    // is compared whole, and the hash inside belongs to these values.
    const std::string written_before = R"({
    "playerName": "Old Save",
    "playerAvatarIndex": 2,
    "RemoveAds": true,
    "megarampModeLevel": 7,
    "GtStuntsModeLevel": 4,
    "ChallengeModeLevel": 3,
    "HardModeLevel": 2,
    "parkingModeLevel": 5,
    "DrawLineLevel": 6,
    "ClearLotLevel": 8,
    "Coins": 4321,
    "ParkingJamLevel": 9,
    "usevibration": false,
    "currentVehiclePack": 1,
    "currentTrailPack": 2,
    "BarrierPowerUps": 3,
    "CharacterPowerUps": 4,
    "HammerPowerUps": 5,
    "CrusherPowerUps": 6,
    "BarrierPowerUpTutorial": true,
    "CharacterPowerUpTutorial": true,
    "HammerPowerUpTutorial": true,
    "CrusherPowerUpTutorial": true,
    "ParkingJamModeCompleted": true,
    "players": [
        {
            "Name": "Jeep",
            "Locked": false
        },
        {
            "Name": "Buggy",
            "Locked": true
        }
    ],
    "gameModes": [
        {
            "modeName": "Career",
            "isLocked": false,
            "rewardedVideosToWatch": 0
        },
        {
            "modeName": "Hard",
            "isLocked": true,
            "rewardedVideosToWatch": 2
        }
    ],
    "environments": [
        {
            "name": "Sunny",
            "locked": false
        }
    ],
    "dailyRewardsData": {
        "rewards": [
            {
                "name": "Day 1",
                "isClaimed": true
            },
            {
                "name": "Day 2",
                "isClaimed": false
            }
        ],
        "lastRewardClaimTime": "1/3/2027 9:15:00 AM",
        "lastTimeExtraReward": "1/1/0001 12:00:00 AM"
    },
    "hashOfSaveData": "40dc097bea1c6d1228b8cec60ec4e3660e70443c014c1b8378d73a6550694075"
})";
    // Ties written_in_old_form() to a real file: the helper has to reproduce these bytes, hash
    // included, and the test of single edits builds on it.
    EXPECT_EQ(written_before, written_in_old_form(every_field_set()));
    test::write_text(save_path(), written_before);
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    SaveData expected = every_field_set();
    // The load has made the hash anew, so it is no longer the one in the text above.
    expected.hashOfSaveData = SaveData::Instance().hashOfSaveData;
    EXPECT_EQ(SaveData::Instance(), expected);
    EXPECT_TRUE(log().contains("Save file hashed over every field now --> " + save_path()));
    EXPECT_NE(save_text(), written_before);
    EXPECT_EQ(save_doc()["hashOfSaveData"], Vela_SaveLoad::HashGenerator(Vela_SaveLoad::SaveObjectJSON()));

    // This load finds the whole form, so it must not convert or report anything again.
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    EXPECT_FALSE(log().contains("hashed over every field now"));
    auto doc = save_doc();
    // Under the old hash this edit from 3 to 15 would have gone unnoticed. Now it starts a new
    // game, where the level is 1.
    doc["ChallengeModeLevel"] = 15;
    write_doc(doc);
    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("Save file modification detected", LogLevel::Warning));
    EXPECT_EQ(SaveData::Instance().ChallengeModeLevel, 1);
}

// There is no restart before the load: the reader fills the live record and leaves a field alone
// when its key is missing. The 7 differs from the default of 1, so it can only come from memory.
// The record ends up as it was saved, so the stored hash still fits.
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

// A value of the wrong type is passed over and the one in memory stays. Coins at 50 also shows
// that no new game was started, as that would set it to 0.
TEST_F(SaveLoadTest, WrongTypeKeepsTheFieldAndWarns) {
    SaveData::Instance().Coins = 50;
    SaveData::Instance().players = {{"Jeep", true}};
    Vela_SaveLoad::SaveProgress();
    auto doc = save_doc();
    doc["Coins"] = "lots";
    doc["usevibration"] = 3;
    // Shows the form of a nested path in the warning: list name, index from zero, then field.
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
    // In turn: no bytes, a record cut off early, garbage, valid JSON that is a list or a number
    // instead of an object, bytes that are not UTF-8, and 100000 nested lists, which a reader that
    // recurses once per level may not survive.
    const std::string bad[] = {"", "{\"playerName\": \"A\", \"Coins\": 5", "garbage \x01\x02", "[1, 2, 3]", "42",
                               "{\"playerName\": \"\xff\xfe\"}", std::string(100000, '[') + std::string(100000, ']')};
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes);
        restart_app();
        // This value must not leak into the new game, so Coins has to end at 0.
        SaveData::Instance().Coins = 77;
        test::write_text(save_path(), bytes);
        Vela_SaveLoad::LoadProgress();
        // The .corrupt file of the round before is still there, so this also shows that a newer
        // one replaces it.
        EXPECT_EQ(test::read_text(save_path() + ".corrupt"), bytes);
        EXPECT_TRUE(log().contains(save_path(), LogLevel::Warning));
        EXPECT_EQ(SaveData::Instance().Coins, 0);
        EXPECT_EQ(save_doc()["hashOfSaveData"], Vela_SaveLoad::HashGenerator(Vela_SaveLoad::SaveObjectJSON()));
    }
}

// A folder in place of the file makes the path exist while reading it fails. Moving it whole keeps
// its contents and frees the name for the new save.
TEST_F(SaveLoadTest, FileThatCannotBeReadIsMovedAsideWhole) {
    fs::create_directories(save_path());  // exists, but cannot be read as a file
    test::write_text(save_path() + "/inside", "kept");
    Vela_SaveLoad::LoadProgress();
    EXPECT_TRUE(log().contains("could not be read", LogLevel::Warning));
    EXPECT_EQ(test::read_text(save_path() + ".corrupt/inside"), "kept");
    EXPECT_EQ(save_doc()["Coins"], 0);
}

TEST_F(SaveLoadTest, DeleteProgressRemovesOnlyTheFile) {
    Vela_SaveLoad::DeleteProgress();  // no file: nothing happens
    SaveData::Instance().Coins = 12;
    Vela_SaveLoad::SaveProgress();
    ASSERT_TRUE(fs::exists(save_path()));
    Vela_SaveLoad::DeleteProgress();
    EXPECT_FALSE(fs::exists(save_path()));
    EXPECT_EQ(SaveData::Instance().Coins, 12);
}

// The copy must drop the hash and nothing else. every_field_set() moves the fields off their
// defaults, so one left out of the copy would show up as a difference.
TEST_F(SaveLoadTest, TheHashCopyIsTheWholeRecordButItsHash) {
    SaveData& r = SaveData::Instance();
    r = every_field_set();
    r.hashOfSaveData = "x";
    SaveData expected = every_field_set();
    EXPECT_EQ(Vela_SaveLoad::SaveObjectCreator(), expected);
}

}  // namespace
}  // namespace sy
