// The real executable, headless, on the ads demo screen: a scripted tap on the reward-video offer pays its
// coins into the save file; with no fill at all the game runs on without ads and without errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

std::string run_demo(const TempDir& dir, const std::string& timeline, double seconds, int& rc) {
    write_text(dir.file("timeline.json"), timeline);
    std::string out;
    rc = run_command(stuntyard_binary() + " --seed 12345 --headless --start-scene AdsDemo --device-memory 4096 --seconds " +
                         std::to_string(seconds) + " --input " + dir.file("timeline.json") + " --data-dir " + dir.path() +
                         " --log " + dir.file("run.log"),
                     out);
    return out;
}

int coins_saved(const TempDir& dir) {
    const auto doc = nlohmann::json::parse(read_text(dir.file("SavedGame.json")), nullptr, false);
    return doc.is_object() ? doc.value("Coins", -1) : -1;
}

// Close the app-open ad if one came up, tap Watch once everything has loaded, close the video once it has run.
const char* kTimeline = R"([
  {"t": 8.5, "click": "AdOverlay/Panel/Close"},
  {"t": 10.0, "click": "Canvas/Offer/Watch"},
  {"t": 17.5, "click": "AdOverlay/Panel/Close"}
])";

TEST(AdsRun, RewardedOfferPaysItsSubscriber) {
    TempDir dir;
    int rc = -1;
    const std::string out = run_demo(dir, kTimeline, 20.0, rc);
    ASSERT_EQ(rc, 0) << out;
    const std::string log = read_text(dir.file("run.log"));
    EXPECT_NE(log.find("Initialized"), std::string::npos) << log;
    EXPECT_NE(log.find("Show Ad Called ----------> Sequence ID :  | Scene : "), std::string::npos) << log;
    EXPECT_NE(log.find("Reward video completed: +50 coins, balance 50"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    EXPECT_EQ(coins_saved(dir), 50);
}

// The level-complete screen's offer: the countdown runs out, the rewarded interstitial plays to its end and
// the bonus is paid; afterwards the adaptive banner comes up and, back on the demo screen, the standard one.
TEST(AdsRun, RewardedInterstitialOfferPaysItsBonus) {
    TempDir dir;
    int rc = -1;
    const std::string out = run_demo(dir, R"([{"t": 8.5, "click": "AdOverlay/Panel/Close"},
                                              {"t": 10.0, "click": "Canvas/CompleteButton"},
                                              {"t": 21.5, "click": "AdOverlay/Panel/Close"},
                                              {"t": 23.0, "click": "Canvas/Complete/Offer/Reward/Ok"},
                                              {"t": 25.0, "click": "Canvas/Complete/Continue"}])",
                                     27.0, rc);
    ASSERT_EQ(rc, 0) << out;
    const std::string log = read_text(dir.file("run.log"));
    const auto at = [&log](const char* text) { return log.find(text); };
    ASSERT_NE(at("Rewarded interstitial ad has presented."), std::string::npos) << log;
    EXPECT_NE(at("Rewarded interstitial bonus: +100 coins, balance 100"), std::string::npos) << log;
    EXPECT_LT(at("Rewarded interstitial ad has presented."), at("Rewarded interstitial bonus"));
    EXPECT_LT(at("Rewarded interstitial bonus"), at("HandleAdLoaded event received")) << "the adaptive banner after the OK";
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(coins_saved(dir), 100);
}

// The message of each line of a debug log file ("<date> <time> [level] message").
std::vector<std::pair<std::string, std::string>> log_lines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('[');
        const auto close = line.find("] ", open);
        if (open == std::string::npos || close == std::string::npos) continue;
        out.emplace_back(line.substr(open + 1, close - open - 1), line.substr(close + 2));
    }
    return out;
}

TEST(AdsRun, NoFillMeansNoAdsAndNoErrors) {
    TempDir dir;
    write_text(dir.file("ad_sandbox.json"), R"({"fill": 0})");
    int rc = -1;
    // The player taps Watch twice; there is never a video to close.
    const std::string out = run_demo(dir, R"([{"t": 10.0, "click": "Canvas/Offer/Watch"},
                                              {"t": 16.0, "click": "Canvas/Offer/Watch"}])",
                                     25.0, rc);
    ASSERT_EQ(rc, 0) << out;  // ran its 25 seconds to the end
    const std::string log = read_text(dir.file("run.log"));
    EXPECT_EQ(log.find("Reward video completed"), std::string::npos) << log;
    EXPECT_EQ(log.find("Banner Loaded"), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading Ad Unit: Interstitial_Android - NO_FILL - "), std::string::npos) << log;
    EXPECT_NE(log.find("Error showing Ad Unit Rewarded_Android: NOT_READY - "), std::string::npos) << log;
    EXPECT_EQ(coins_saved(dir), 0);
    // Nothing but the ad code's own debug lines (and the save's first-start line), all at log level.
    const char* const allowed[] = {"Ad sandbox settings read from ",
                                   "New Game Creation Successful",
                                   "Initialized",
                                   "VideoNet Initialization Complete",
                                   "Show Banner Called ----------> Sequence ID :  | Scene : ",
                                   "Show Ad Called ---------->  Scene : ",
                                   "Show Ad Called ----------> Sequence ID :  | Scene : ",
                                   "Error loading Ad Unit: ",
                                   "Error showing Ad Unit "};
    for (const auto& [level, message] : log_lines(log)) {
        EXPECT_EQ(level, "info") << message;
        const std::string& text = message;  // clang 14 cannot capture a structured binding
        const bool known = std::any_of(std::begin(allowed), std::end(allowed),
                                       [&text](const char* p) { return text.rfind(p, 0) == 0; });
        EXPECT_TRUE(known) << message;
    }
}

}  // namespace
}  // namespace sy::test
