// Faults the fuzz targets (tests/fuzz) found in the file readers, each kept as an ordinary test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/save_data.hpp"
#include "core/vehicle_catalog.hpp"
#include "driving/track/track_builder.hpp"
#include "parkingjam/level_data.hpp"
#include "platform/scene/scene_loader.hpp"
#include "core/vela_save_load.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/parkingjam/shipped_templates.hpp"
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

// A save value the reader refuses (a number beyond int) kept its field at the current value, the record
// then passed its hash check, and the file with the refused value stayed on disk, warning at every start.
TEST_F(FuzzFindingsTest, ASaveWithARefusedValueIsWrittenAgainFromTheRecord) {
    Vela_SaveLoad::LoadProgress();  // the new game's file, hash of the new record
    std::string text = test::read_text(data_.file("SavedGame.json"));
    const std::string coins = "\"Coins\": 0,";
    ASSERT_NE(text.find(coins), std::string::npos);
    text.replace(text.find(coins), coins.size(), "\"Coins\": 18446744073709551615,");
    test::write_text(data_.file("SavedGame.json"), text);

    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_TRUE(log_has("\"Coins\" has a value of the wrong type"));
    EXPECT_FALSE(log_has("Save file modification detected"));
    EXPECT_EQ(test::read_text(data_.file("SavedGame.json.corrupt")), text);

    restart_app();
    Vela_SaveLoad::LoadProgress();
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    EXPECT_TRUE(log_has("Game Load Successful"));
}

// A number too big for the JSON reader (1e999) is not a syntax error but an out-of-range one; the readers
// that took only syntax errors let it through, and the game ended. Each now refuses the file with its name.
TEST_F(FuzzFindingsTest, ANumberTooBigToHoldIsARefusedFileNotACrash) {
    const std::string huge = R"({"name": "x", "coinsReward": 1e999, "pieces": []})";
    std::string error;
    TrackBuild track;
    EXPECT_FALSE(build_track_text(huge, "level_01.json", track, error));
    EXPECT_NE(error.find("level_01.json"), std::string::npos) << error;

    error.clear();
    const LevelTemplateCounts counts = test::shipped_templates();
    EXPECT_FALSE(ParseLevelData(R"({"totalMoves": 1e999})", "level_02.json", 2, counts, error));
    EXPECT_NE(error.find("level_02.json"), std::string::npos) << error;

    error.clear();
    VehicleCatalog cat;
    EXPECT_FALSE(VehicleCatalog::parse(R"({"vehicles": [{"price": 1e999}]})", "vehicles.json", cat, error));
    EXPECT_NE(error.find("vehicles.json"), std::string::npos) << error;

    test::write_text(data_.file("Huge.json"), R"({"objects": [], "_note": 1e999})");
    EXPECT_THROW(read_json_file(data_.file("Huge.json")), SceneError);
}

// A static mesh far out gave a batch cell number beyond int (undefined behaviour, caught by the sanitizer run).
TEST_F(FuzzFindingsTest, AStaticMeshFarOutStillRenders) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Far", "position": [1e30, 0, -3e38], "components": [
        {"type": "ProceduralMesh", "shape": "Box", "size": [1, 1, 1]},
        {"type": "MeshRenderer", "material": {"shader": "Lit", "color": "#ffffff"}, "isStatic": true}]}]})"));
    step(2);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sy
