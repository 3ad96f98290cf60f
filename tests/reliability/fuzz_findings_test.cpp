// Faults the fuzz targets (tests/fuzz) found in the file readers, each kept as an ordinary test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class FuzzFindingsTest : public test::AppTest {};

// A preference text that is not UTF-8 made the writer throw, which ended the game.
TEST_F(FuzzFindingsTest, APreferenceTextWithBadBytesIsSavedWithReplacementCharacters) {
    app().prefs().set_string("name", std::string("Ju\xFC\x8drgen"));
    app().prefs().set_int("kept", 5);
    ASSERT_TRUE(app().prefs().save());
    restart_app();
    EXPECT_EQ(app().prefs().get_string("name"), "Ju\xEF\xBF\xBD\xEF\xBF\xBDrgen");
    EXPECT_EQ(app().prefs().get_int("kept"), 5);
}

// Numbers that do not fit their type came back as other values (an int cut to 32 bits, a float turned
// into infinity, which the writer then stored as null and lost).
TEST_F(FuzzFindingsTest, PreferenceNumbersOutsideTheirTypeReadAsAbsent) {
    app_.reset();
    test::write_text(data_.file("prefs.json"), R"({"wide": {"i": 4294967297}, "huge": {"u": 1}, "neg": {"i": -2147483649},
        "inf": {"f": 1e300}, "ok_i": {"i": -2147483648}, "ok_f": {"f": 3.0e38}, "ok_u": {"i": 2147483647}})");
    make_app();
    const Prefs& p = app().prefs();
    EXPECT_FALSE(p.has_key("wide"));
    EXPECT_FALSE(p.has_key("neg"));
    EXPECT_FALSE(p.has_key("inf"));
    EXPECT_EQ(p.get_int("ok_i"), -2147483648);
    EXPECT_EQ(p.get_int("ok_u"), 2147483647);
    EXPECT_FLOAT_EQ(p.get_float("ok_f"), 3.0e38f);
    app().prefs().set_int("touch", 1);
    ASSERT_TRUE(app().prefs().save());
    restart_app();
    EXPECT_FLOAT_EQ(app().prefs().get_float("ok_f"), 3.0e38f);
}

// A remote integer above the signed 64-bit range read as -1 instead of the default.
TEST_F(FuzzFindingsTest, RemoteIntegersOutsideTheIntRangeGiveTheDefault) {
    if (!app().device().online()) GTEST_SKIP() << "no network interface: a fetch never completes";
    test::write_text(data_.file("remote_config.json"),
                     R"({"huge": 18446744073709551615, "big": 4294967296, "low": -2147483649, "ok": 7, "max": 2147483647})");
    auto& service = app().system<RemoteConfigService>();
    service.fetch_configs(nlohmann::json::object(), nlohmann::json::object());
    ASSERT_TRUE(step_until([&service] { return service.fetches_completed() == 1; }, 5.0));
    EXPECT_EQ(service.get_int("huge", 3), 3);
    EXPECT_EQ(service.get_int("big", 3), 3);
    EXPECT_EQ(service.get_int("low", 3), 3);
    EXPECT_EQ(service.get_int("ok", 3), 7);
    EXPECT_EQ(service.get_int("max", 3), 2147483647);
}

}  // namespace
}  // namespace sy
