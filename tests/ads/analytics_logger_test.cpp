/*
 * Runs the analytics component inside a whole App and checks what it delivers. A scene creates the
 * component, events are logged through its static interface, and the results are read back from a
 * file in the test's data directory that holds one JSON object per line. Delivery takes real time,
 * and events are kept only after a dependency check has passed, so a test that expects an event
 * first waits for readiness, then logs, then lets time pass before reading.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/analytics_logger.hpp"
#include "tests/ads/real_time.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class AnalyticsLoggerTest : public test::AppTest {
protected:
    void start_logger() {
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Analytics", "components": [{"type": "AnalyticsLogger"}]}]})"));
    }
    // Reads the whole file again at each call, so the result is cumulative and in the order of
    // delivery.
    std::vector<nlohmann::json> delivered() {
        std::vector<nlohmann::json> out;
        std::istringstream in(test::read_text(data_.file("analytics.jsonl")));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsLoggerTest, EventsBeforeReadinessAreLostLaterOnesArriveAfterADelay) {
    start_logger();
    step_seconds(1.0);
    AnalyticsLogger::Event("too_early", "too_early", "x");
    ASSERT_TRUE(test::step_until_real(app(), [] { return AnalyticsLogger::isReady(); }));
    // Readiness takes at least 3 s, so the event logged after 1 s came too early.
    EXPECT_GE(app().time().unscaled_time, 3.0);

    const double logged_at = app().time().realtime_since_startup;
    AnalyticsLogger::Event("clearlot_level_complete12", "clearlot_level_complete12", "12");
    step_seconds(0.5);
    EXPECT_TRUE(delivered().empty());
    step_seconds(0.2);
    const auto events = delivered();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "clearlot_level_complete12");
    EXPECT_EQ(events[0]["parameter_name"], "clearlot_level_complete12");
    EXPECT_EQ(events[0]["parameter_value"], "12");
    // The recorded time is that of delivery, about 0.6 s after the call, which the 0.5 s and 0.7 s
    // checks bracket.
    EXPECT_NEAR(events[0]["time"].get<double>() - logged_at, 0.6, 0.05);
}

TEST_F(AnalyticsLoggerTest, PausedGameStillDeliversInRealTime) {
    start_logger();
    ASSERT_TRUE(test::step_until_real(app(), [] { return AnalyticsLogger::isReady(); }));
    app().time().time_scale = 0.0f;
    AnalyticsLogger::Event("main_menu_started", "main_menu_started", "started");
    step_seconds(0.7);
    EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(AnalyticsLoggerTest, FailedDependencyCheckLogsAnErrorAndDropsEverything) {
    test::write_text(data_.file("analytics_sandbox.json"), R"({"dependency_status": 3, "check_seconds": 0.01})");
    start_logger();
    ASSERT_TRUE(test::step_until_real(app(), [this] { return log_has("analytics dependencies"); }));
    EXPECT_TRUE(log().contains("status 3", LogLevel::Error));
    EXPECT_FALSE(AnalyticsLogger::isReady());
    AnalyticsLogger::Event("main_menu_started", "main_menu_started", "started");
    step_seconds(1.0);
    // 1 s exceeds the 0.6 s delivery delay, so an empty file means dropped, not pending.
    EXPECT_TRUE(delivered().empty());
}

TEST_F(AnalyticsLoggerTest, SecondLoggerDoesNotReplaceTheFirst) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "AnalyticsLogger"}]},
                                                {"name": "B", "components": [{"type": "AnalyticsLogger"}]}]})"));
    EXPECT_EQ(AnalyticsLogger::instance(), obj("A")->get_component<AnalyticsLogger>());
    EXPECT_NE(obj("B")->get_component<AnalyticsLogger>(), nullptr);
}

}  // namespace
}  // namespace sy
