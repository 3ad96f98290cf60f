// Best times per track in BestTimes.json beside the save: a new best is written at once and read back by the
// next run; a file the game cannot use is refused with one warning naming it and the fault, the game goes on
// without it, the save is never touched, and the refused file is kept aside rather than written over.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/best_times.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/log/log.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

namespace fs = std::filesystem;

class BestTimesTest : public test::AppTest {
protected:
    std::string path() { return data_.file("BestTimes.json"); }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& l : app_->log().lines())
            if (l.level == LogLevel::Warning || l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(BestTimesTest, ANewBestIsWrittenAtOnceAndASlowerRunShowsItsGap) {
    SaveData::Instance().Coins = 321;
    Vela_SaveLoad::SaveProgress();
    const std::string save = test::read_text(Vela_SaveLoad::GetSavePath());

    EXPECT_FALSE(BestTimes::Best(GameMode::TIME_TRIAL, 3));
    BestTimes::Result first = BestTimes::Record(GameMode::TIME_TRIAL, 3, 41.257f);
    EXPECT_TRUE(first.newBest);
    EXPECT_FALSE(first.previous);
    EXPECT_EQ(BestTimes::CardText(first, 41.257f), "New best!");

    BestTimes::Result slower = BestTimes::Record(GameMode::TIME_TRIAL, 3, 42.5f);
    EXPECT_FALSE(slower.newBest);
    ASSERT_TRUE(slower.previous);
    EXPECT_FLOAT_EQ(*slower.previous, 41.26f);
    EXPECT_EQ(BestTimes::CardText(slower, 42.5f), "+1.24 s behind your best 00:41.26");
    // The same time as the clock shows it is no new best.
    EXPECT_FALSE(BestTimes::Record(GameMode::TIME_TRIAL, 3, 41.262f).newBest);
    // The same track in another mode is a track of its own.
    EXPECT_TRUE(BestTimes::Record(GameMode::MegaRamp, 3, 50.0f).newBest);
    EXPECT_TRUE(BestTimes::Record(GameMode::TIME_TRIAL, 3, 40.0f).newBest);

    // The next run of the game reads them back; the save is not where they live.
    BestTimes::Forget();
    EXPECT_FLOAT_EQ(BestTimes::Best(GameMode::TIME_TRIAL, 3).value_or(0), 40.0f);
    EXPECT_FLOAT_EQ(BestTimes::Best(GameMode::MegaRamp, 3).value_or(0), 50.0f);
    EXPECT_FALSE(BestTimes::Best(GameMode::TIME_TRIAL, 4));
    EXPECT_EQ(test::read_text(Vela_SaveLoad::GetSavePath()), save);
    const auto doc = nlohmann::json::parse(test::read_text(path()));
    EXPECT_EQ(doc["format"], "BestTimes");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST(BestTimesMedalTest, MedalsAreGoldWithinParSilverWithin15AndBronzeWithin35PercentOverIt) {
    using M = BestTimes::Medal;
    const struct {
        float best, par;
        M medal;
    } cases[] = {{19.0f, 20.0f, M::Gold},   {20.0f, 20.0f, M::Gold},   {22.9f, 20.0f, M::Silver}, {23.1f, 20.0f, M::Bronze},
                 {27.0f, 20.0f, M::Bronze}, {27.1f, 20.0f, M::None},   {5.0f, 0.0f, M::None}};
    for (const auto& c : cases) EXPECT_EQ(BestTimes::MedalFor(c.best, c.par), c.medal) << c.best << " against " << c.par;
}

TEST_F(BestTimesTest, RunsNoClockCanShowAreNotRecorded) {
    for (float t : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e9f})
        EXPECT_FALSE(BestTimes::Record(GameMode::Hard, 1, t).newBest) << t;
    EXPECT_FALSE(BestTimes::Record(GameMode::Hard, 0, 20.0f).newBest);
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(BestTimesTest, AFileTheGameCannotUseIsRefusedWithOneWarningAndKeptAside) {
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::string good = R"({"format": "BestTimes", "version": 1, "times": {"TIME_TRIAL/2": 33.5}})";
    const Case cases[] = {
        {"cut off", good.substr(0, good.size() / 2), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"foreign", R"({"playerName": "x", "Coins": 5})", "not a best times file"},
        {"a list", "[1, 2, 3]", "not a best times file"},
        {"newer version", R"({"format": "BestTimes", "version": 2, "times": {}})", "written by a newer version of the game (2"},
        {"no version", R"({"format": "BestTimes", "times": {}})", "field \"version\""},
        {"times not an object", R"({"format": "BestTimes", "version": 1, "times": [33.5]})", "field \"times\""},
        {"a track that is none", R"({"format": "BestTimes", "version": 1, "times": {"Moon/1": 3}})", "field \"Moon/1\": not a track"},
        {"level 0", R"({"format": "BestTimes", "version": 1, "times": {"Hard/0": 3}})", "not a track"},
        {"a time out of range", R"({"format": "BestTimes", "version": 1, "times": {"Hard/1": -4}})", "field \"Hard/1\""},
        {"a time that is text", R"({"format": "BestTimes", "version": 1, "times": {"Hard/1": "fast"}})", "field \"Hard/1\""},
        {"an unknown field", R"({"format": "BestTimes", "version": 1, "times": {}, "cheat": true})", "field \"cheat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart_app();
        SaveData::Instance().Coins = 77;
        Vela_SaveLoad::SaveProgress();
        const std::string save = test::read_text(Vela_SaveLoad::GetSavePath());
        fs::remove(path() + ".refused");
        test::write_text(path(), c.text);

        EXPECT_FALSE(BestTimes::Best(GameMode::TIME_TRIAL, 2));
        EXPECT_FALSE(BestTimes::Best(GameMode::Hard, 1));
        const auto w = warnings();
        ASSERT_EQ(w.size(), 1u) << (w.empty() ? "" : w[1]);
        EXPECT_NE(w[0].find(path()), std::string::npos) << w[0];
        EXPECT_NE(w[0].find(c.reason), std::string::npos) << w[0];
        EXPECT_EQ(test::read_text(path()), c.text) << "refused, yet written over before any best time";

        // The first best time keeps the refused file beside the new one.
        EXPECT_TRUE(BestTimes::Record(GameMode::TIME_TRIAL, 2, 30.0f).newBest);
        EXPECT_EQ(test::read_text(path() + ".refused"), c.text);
        std::map<std::string, float> read;
        std::string error;
        EXPECT_TRUE(BestTimes::ReadText(test::read_text(path()), "BestTimes.json", read, error)) << error;
        EXPECT_EQ(read.size(), 1u);
        EXPECT_EQ(test::read_text(Vela_SaveLoad::GetSavePath()), save);
        EXPECT_EQ(warnings().size(), 1u);
    }
}

}  // namespace
}  // namespace sy
