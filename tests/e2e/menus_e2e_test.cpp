// The menus through the real executable, headless, with scripted clicks: a new player's first session
// (daily reward, welcome coins, settings, a mode unlocked by two reward videos, a car bought, a dearer one
// refused, the level grid, level 1), then two later launches on the device clock an hour and a day on.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/prefs.hpp"
#include "platform/log/log.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

int run_game(const std::string& data_dir, const std::string& extra, const std::string& log_file, std::string& out) {
    return test::run_command(test::stuntyard_binary() + " --seed 12345 --headless --data-dir " + data_dir + " --log " + log_file + " " + extra, out);
}

// Events of that name in the analytics file.
int events(const std::string& file, const std::string& name) {
    std::istringstream lines(test::read_text(file));
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && nlohmann::json::parse(line).value("name", "") == name) ++n;
    return n;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(MenusE2E, ANewPlayersFirstDayAndTheDaysAfter) {
    test::TempDir data;
    test::TempDir work;
    // Quick ads, and no full-screen ad besides the reward videos this test asks for.
    test::write_text(data.file("ad_sandbox.json"),
                     R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0,
                         "Admob": {"app_open": {"fill": 0.0}, "interstitial": {"fill": 0.0}},
                         "VideoNet": {"interstitial": {"fill": 0.0}}})");
    const std::string modes = "Canvas/ModePanel/Card/Modes/";
    const nlohmann::json first = nlohmann::json::array({
        {{"t", 0.5}, {"click", "Canvas/Dialog/Yes"}},
        // The hub's windows one at a time: the welcome card, the calendar (its claim's result, then the extra
        // day), the profile prompt.
        {{"t", 6.0}, {"click", "Canvas/WelcomePanel/Card/Claim"}},
        {{"t", 6.2}, {"click", "Canvas/DailyPanel/Card/Claim"}},
        {{"t", 6.5}, {"click", "Canvas/CollectPanel/Card/Ok"}},
        {{"t", 6.6}, {"click", "Canvas/ExtraDayOffer/Card/Close"}},
        {{"t", 6.7}, {"click", "Canvas/DailyPanel/Card/Close"}},
        {{"t", 6.8}, {"click", "Canvas/ProfileAskPanel/Card/Later"}},
        {{"t", 7.0}, {"click", "Canvas/TopBar/Settings"}},
        {{"t", 7.3}, {"click", "Canvas/SettingsWindow/Card/Quality/High"}},
        {{"t", 7.4}, {"click", "Canvas/SettingsWindow/Card/Hand/Left"}},
        {{"t", 7.5}, {"click", "Canvas/SettingsWindow/Card/Save"}},
        {{"t", 7.7}, {"click", "Canvas/SettingsWindow/Card/Close"}},
        {{"t", 8.0}, {"click", "Canvas/Play"}},
        {{"t", 9.0}, {"click", modes + "Mode7/Watch"}},
        {{"t", 10.8}, {"click", "AdOverlay/Panel/Close"}},
        {{"t", 13.5}, {"click", modes + "Mode7/Watch"}},
        {{"t", 15.3}, {"click", "AdOverlay/Panel/Close"}},
        {{"t", 16.0}, {"click", modes + "Mode0"}},
        {{"t", 18.0}, {"click", "Canvas/Next"}},
        {{"t", 18.8}, {"click", "Canvas/Buy"}},
        {{"t", 19.2}, {"click", "Canvas/Next"}},
        {{"t", 20.0}, {"click", "Canvas/Buy"}},
        {{"t", 20.3}, {"click", "Canvas/Prev"}},
        {{"t", 20.8}, {"click", "Canvas/Play"}},
        {{"t", 23.0}, {"click", "Canvas/MegaRmapModeLevels/Card/Scroller/1"}}});
    test::write_text(work.file("first.json"), first.dump());
    std::string out;
    ASSERT_EQ(run_game(data.path(), "--input " + work.file("first.json") + " --seconds 26", work.file("first.log"), out), 0) << out;
    const std::string log1 = test::read_text(work.file("first.log"));
    EXPECT_EQ(log1.find("[error]"), std::string::npos) << log1;
    EXPECT_EQ(log1.find("Scripted click: no object"), std::string::npos) << log1;
    EXPECT_EQ(count(log1, "Not enough coins for"), 1) << log1;

    auto save = nlohmann::json::parse(test::read_text(data.file("SavedGame.json")));
    EXPECT_EQ(save["Coins"], 0) << "1000 from the calendar and 1000 welcome coins, 2000 spent";
    EXPECT_EQ(save["players"][1]["Locked"], false);
    EXPECT_EQ(save["players"][2]["Locked"], true) << "the dearer car was refused";
    EXPECT_TRUE(save["dailyRewardsData"]["rewards"][0]["isClaimed"]);
    EXPECT_EQ(save["gameModes"][4]["modeName"], "Parking");
    EXPECT_EQ(save["gameModes"][4]["isLocked"], false) << log1;
    const std::string analytics = data.file("analytics.jsonl");
    EXPECT_EQ(events(analytics, "new_player_purchased_1"), 1);
    EXPECT_EQ(events(analytics, "player_selection_started"), 1);
    EXPECT_EQ(events(analytics, "level_selection_started"), 1);
    // Level 1 starts when the driving scene is in the build; until then the grid says so.
    EXPECT_TRUE(events(analytics, "level_selection_ended") == 1 || log1.find("Scene \"GamePlay\" is not in this build yet") != std::string::npos)
        << log1;

    // An hour later: no reward yet; the settings are as saved; the parking mode is still open.
    const nlohmann::json later = nlohmann::json::array({
        {{"t", 6.0}, {"click", "Canvas/TopBar/Settings"}},
        {{"t", 6.5}, {"click", "Canvas/SettingsWindow/Card/Close"}},
        {{"t", 7.0}, {"click", "Canvas/Play"}},
        {{"t", 7.5}, {"click", modes + "Mode7"}}});
    test::write_text(work.file("later.json"), later.dump());
    ASSERT_EQ(run_game(data.path(), "--clock-offset 3600 --input " + work.file("later.json") + " --seconds 9", work.file("later.log"), out), 0) << out;
    const std::string log2 = test::read_text(work.file("later.log"));
    EXPECT_NE(log2.find("isRewardAvailable = False"), std::string::npos) << log2;
    EXPECT_EQ(log2.find("isRewardAvailable = True"), std::string::npos) << log2;
    Log quiet;
    quiet.set_echo_to_stderr(false);
    Prefs prefs(data.file("prefs.json"), quiet);
    EXPECT_EQ(prefs.get_int("GRAPHICS_QUALITY", -1), 2) << "read back, not reset to low";
    EXPECT_EQ(prefs.get_int("LEFT_HANDED", -1), 1);
    EXPECT_FLOAT_EQ(prefs.get_float("MASTER_VOLUME", -1.0f), 1.0f);
    EXPECT_EQ(events(analytics, "parking_mode_selected"), 1) << "the mode opened by videos stays open";

    // A day after the claim the second card is due.
    ASSERT_EQ(run_game(data.path(), "--clock-offset 90000 --seconds 6.5", work.file("tomorrow.log"), out), 0) << out;
    const std::string log3 = test::read_text(work.file("tomorrow.log"));
    EXPECT_NE(log3.find("isRewardAvailable = True"), std::string::npos) << log3;
}

}  // namespace
}  // namespace sy
