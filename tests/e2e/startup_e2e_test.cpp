// The real executable, headless, from the consent scene to the hub: the scripted accept, the new save
// file and its hash, the stored agreement, the remote switches and the analytics file.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/prefs.hpp"
#include "platform/log/log.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// The stored hash, recomputed by a standard JSON writer and SHA-256 outside the game: the fields the hash
// does not cover are put back to their new-record values and the hash itself to null.
std::string independent_hash(const std::string& save_path) {
    const std::string script =
        "import hashlib, json, sys\n"
        "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "for k, v in [('ChallengeModeLevel', 1), ('usevibration', True), ('currentVehiclePack', 0),\n"
        "             ('currentTrailPack', 0), ('BarrierPowerUps', 0), ('CharacterPowerUps', 0),\n"
        "             ('HammerPowerUps', 0), ('CrusherPowerUps', 0), ('BarrierPowerUpTutorial', False),\n"
        "             ('CharacterPowerUpTutorial', False), ('HammerPowerUpTutorial', False),\n"
        "             ('CrusherPowerUpTutorial', False), ('ParkingJamModeCompleted', False), ('hashOfSaveData', None)]:\n"
        "    d[k] = v\n"
        "sys.stdout.write(hashlib.sha256(json.dumps(d, indent=4, ensure_ascii=False).encode('utf-8')).hexdigest())\n";
    test::TempDir dir;
    test::write_text(dir.file("hash.py"), script);
    std::string out;
    EXPECT_EQ(test::run_command("python3 " + dir.file("hash.py") + " " + save_path, out), 0) << out;
    return out;
}

int run_game(const std::string& data_dir, const std::string& extra, const std::string& log_file, std::string& out) {
    return test::run_command(test::stuntyard_binary() + " --seed 12345 --headless --data-dir " + data_dir + " --log " + log_file + " " + extra, out);
}

TEST(StartupE2E, AcceptOnceThenStraightToTheHub) {
    test::TempDir data;
    test::TempDir work;
    // Accept, close the app-open ad, take the welcome coins, close the calendar and the profile prompt that
    // follow it, then choose Draw Line from the mode panel.
    test::write_text(work.file("timeline.json"), R"([{"t": 0.5, "click": "Canvas/Dialog/Yes"},
                                                      {"t": 7.0, "click": "AdOverlay/Panel/Close"},
                                                      {"t": 8.0, "click": "AdOverlay/Panel/Close"},
                                                      {"t": 9.0, "click": "AdOverlay/Panel/Close"},
                                                      {"t": 9.5, "click": "Canvas/WelcomePanel/Card/Claim"},
                                                      {"t": 10.0, "click": "Canvas/DailyPanel/Card/Close"},
                                                      {"t": 10.5, "click": "Canvas/ProfileAskPanel/Card/Later"},
                                                      {"t": 11.0, "click": "Canvas/Play"},
                                                      {"t": 11.5, "click": "Canvas/ModePanel/Card/Modes/Mode2"}])");
    std::string out;
    ASSERT_EQ(run_game(data.path(), "--input " + work.file("timeline.json") + " --seconds 14", work.file("first.log"), out), 0) << out;
    const std::string log1 = test::read_text(work.file("first.log"));
    EXPECT_NE(log1.find("New Game Creation Successful --> " + data.file("SavedGame.json")), std::string::npos) << log1;
    EXPECT_NE(log1.find("Main menu ready"), std::string::npos) << log1;
    EXPECT_EQ(log1.find("[error]"), std::string::npos) << log1;

    // The save file: new-record values and a hash any standard tool agrees with.
    const std::string save_path = data.file("SavedGame.json");
    const std::string text = test::read_text(save_path);
    const auto save = nlohmann::json::parse(text);
    EXPECT_EQ(save["playerName"], "(No Name)");
    EXPECT_EQ(save["Coins"], 1000);
    for (const char* key : {"megarampModeLevel", "GtStuntsModeLevel", "ChallengeModeLevel", "HardModeLevel",
                            "parkingModeLevel", "DrawLineLevel", "ClearLotLevel", "ParkingJamLevel"})
        EXPECT_EQ(save[key], 1) << key;
    const std::string hash = save["hashOfSaveData"].get<std::string>();
    EXPECT_TRUE(std::regex_match(hash, std::regex("[0-9a-f]{64}"))) << hash;
    if (std::string probe; test::run_command("python3 -c pass", probe) == 0) {
        EXPECT_EQ(hash, independent_hash(save_path));
    }
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");

    // The agreement and the fetched remote switches are in the preferences store.
    Log quiet;
    quiet.set_echo_to_stderr(false);
    Prefs prefs(data.file("prefs.json"), quiet);
    EXPECT_EQ(prefs.get_int("IsFirsttime"), 1);
    EXPECT_EQ(prefs.get_int("BannerShow", -1), 1);
    EXPECT_EQ(prefs.get_int("AdPriority", -1), 1);

    // Analytics: one JSON object per line; the hub's start and the mode choice were delivered.
    std::istringstream lines(test::read_text(data.file("analytics.jsonl")));
    int started = 0, chosen = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto e = nlohmann::json::parse(line);
        ASSERT_TRUE(e.contains("time") && e.contains("name") && e.contains("parameter_name") && e.contains("parameter_value")) << line;
        if (e["name"] == "main_menu_started" && e["parameter_value"] == "started") ++started;
        if (e["name"] == "drawline_mode_selected" && e["parameter_name"] == "drawline_mode_selected") ++chosen;
    }
    EXPECT_EQ(started, 1);  // analytics is ready 3.1 s after launch, before the hub starts
    EXPECT_EQ(chosen, 1);

    // Second launch with the same folder and no scripted input: the hub is reached only if the dialog
    // did not wait for an answer.
    ASSERT_EQ(run_game(data.path(), "--seconds 5", work.file("second.log"), out), 0) << out;
    const std::string log2 = test::read_text(work.file("second.log"));
    EXPECT_NE(log2.find("Game Load Successful --> " + save_path), std::string::npos) << log2;
    EXPECT_NE(log2.find("Main menu ready"), std::string::npos) << log2;
    EXPECT_EQ(log2.find("modification detected"), std::string::npos) << log2;
}

TEST(StartupE2E, DecliningStillPlaysButAsksAgain) {
    test::TempDir data;
    test::TempDir work;
    test::write_text(work.file("timeline.json"), R"([{"t": 0.5, "click": "Canvas/Dialog/No"}])");
    std::string out;
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(run_game(data.path(), "--input " + work.file("timeline.json") + " --seconds 5", work.file("run.log"), out), 0) << out;
        const std::string log = test::read_text(work.file("run.log"));
        EXPECT_EQ(log.find("Scripted click"), std::string::npos) << "the dialog was there to answer\n" << log;
        std::remove(work.file("run.log").c_str());
    }
    Log quiet;
    quiet.set_echo_to_stderr(false);
    EXPECT_FALSE(Prefs(data.file("prefs.json"), quiet).has_key("IsFirsttime"));
}

}  // namespace
}  // namespace sy
