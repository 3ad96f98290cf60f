// A driving level whose file cannot be built is not played: after its one error line the player gets the
// card that says so, naming the file and its mode's folder, and the way back to the level grid; no
// cut-scene, no countdown and no car in an empty world.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/level_load_failed.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/content_overlay.hpp"

namespace sy::test {
namespace {

class BrokenDrivingLevel : public WithContent<AppTest> {};

TEST_F(BrokenDrivingLevel, IsNotPlayedAndTheCardLeadsBackToTheLevelGrid) {
    const std::string rel = "levels/megaramp/level_03.json";
    nlohmann::json j = nlohmann::json::parse(ContentOverlay::shipped(rel));
    j["pieces"][0]["colour"] = 3;
    use_content({{rel, j.dump()}});
    SaveData::Instance().megarampModeLevel = 3;
    Vela_SaveLoad::SaveProgress();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::MegaRamp;
    gm.CurrentLevel = 3;
    ASSERT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
    ASSERT_TRUE(step_until([&] { return LevelLoadFailed::Shown(app()) != nullptr; }, 5.0));
    int errors = 0;
    for (const auto& l : log().lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(log().count("megaramp/level_03.json: piece 0: field \"colour\": unknown field"), 1);
    EXPECT_EQ(LevelLoadFailed::Shown(app())->detail, "megaramp/level_03.json");
    step_seconds(12.0);
    auto* gc = app().find_object_of_type<Vela_GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->current_cutscene(), nullptr);
    EXPECT_EQ(VehicleSettings::of(app()).active_player.get(), nullptr) << "no car in the empty world";
    EXPECT_FALSE(obj("CountDownRig/CountLights")->active_self());
    EXPECT_FALSE(obj("Canvas/LoadingScreen")->active_self());
    EXPECT_FALSE(obj("Canvas/Hud")->active_self());
    ASSERT_TRUE(click("LevelLoadFailed/Card/Back"));
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "LevelSelection"; }, 5.0));
}

}  // namespace
}  // namespace sy::test
