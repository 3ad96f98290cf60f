// Every driving mode from the hub, the way a player gets there: the main menu's play button, the mode
// panel, the garage (its play button, or its free-ride and time-trial buttons), the level grid and level 1,
// clicked on the real buttons of the shipped scenes. The save is seeded as a player's after eight career
// levels with the parking mode opened by its videos, so that every mode is open.
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

struct Route {
    const char* name;
    int mode_button;     // Canvas/ModePanel/Card/Modes/Mode<N>
    const char* garage;  // the garage button that starts the mode
    const char* grid;    // the level grid's panel, or none when the garage goes straight to the driving scene
    GameMode mode;
    const char* scene;
    const char* level;  // the level object that must be playing
};

const Route kRoutes[] = {
    {"Career", 0, "Play", "MegaRmapModeLevels", GameMode::MegaRamp, "GamePlay", "Levels/MegaRamp/Level 1"},
    {"GtStunts", 4, "Play", "gtStuntModeLevels", GameMode::GT_STUNTS, "GamePlay", "Levels/GtStunts/Level 1"},
    {"Challenge", 5, "Play", "challegeClimbModeLevels", GameMode::Challege, "GamePlay", "Levels/Challenge/Level 1"},
    {"Hard", 6, "Play", "hardModeLevels", GameMode::Hard, "GamePlay", "Levels/Hard/Level 1"},
    {"Parking", 7, "Play", "parkingModeLevels", GameMode::Parking, "ParkingMode", "Levels/Parking/Level 1"},
    {"TimeTrial", 0, "TimeTrial", "MegaRmapModeLevels", GameMode::TIME_TRIAL, "GamePlay", "Levels/MegaRamp/Level 1"},
    {"Free", 0, "FreeRide", nullptr, GameMode::FREE, "GamePlay", "Levels/Free/Level 1"},
};

class HubModes : public AppTest, public ::testing::WithParamInterface<Route> {
protected:
    void seed_save() {
        SaveData& s = SaveData::Instance();
        s.megarampModeLevel = 9;
        s.Coins = 300;
        s.gameModes = std::vector<ModeSelectionSaveableAttributes>{
            {"MegaRamp", false, 0}, {"GT_STUNTS", false, 0}, {"Challege", false, 0}, {"Hard", false, 0}, {"Parking", false, 0}};
        Vela_SaveLoad::SaveProgress();
        restart_app();  // a new launch on that folder: the menus load the save themselves
    }
    bool in(const std::string& scene) { return app().scenes().active_name() == scene; }
    bool loaded() {  // the screen's own loading view is down
        GameObject* l = obj("Canvas/LoadingScreen");
        return l && !l->active_self();
    }
    bool press(const std::string& path) {
        GameObject* b = obj(path);
        if (!b || !b->active_in_hierarchy()) return false;
        if (auto* button = b->get_component<Button>(); button && !button->is_interactable()) return false;
        return click(path);
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : app_->log().lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_P(HubModes, TheModePlaysLevelOneFromTheHub) {
    const Route& r = GetParam();
    seed_save();
    ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
    ASSERT_TRUE(step_until([&] { return press("Canvas/Play"); }, 10.0)) << "no play button";
    const std::string mode = "Canvas/ModePanel/Card/Modes/Mode" + std::to_string(r.mode_button);
    ASSERT_TRUE(step_until([&] { return press(mode); }, 5.0)) << mode << " is locked or missing";
    ASSERT_TRUE(step_until([&] { return in("PlayerSelection"); }, 10.0));
    ASSERT_TRUE(step_until([&] { return loaded(); }, 5.0));
    ASSERT_TRUE(press(std::string("Canvas/") + r.garage)) << r.garage;
    if (r.grid) {
        ASSERT_TRUE(step_until([&] { return in("LevelSelection"); }, 10.0));
        ASSERT_TRUE(step_until([&] { return loaded(); }, 5.0));
        const std::string one = std::string("Canvas/") + r.grid + "/Card/Scroller/1";
        ASSERT_TRUE(press(one)) << one << " is locked";
    }
    ASSERT_TRUE(step_until([&] { return in(r.scene); }, 10.0)) << "still in " << app().scenes().active_name();
    auto* gc = app().find_object_of_type<Vela_GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(step_until([&] { return loaded() && gc->player.get(); }, 10.0)) << "no car";
    EXPECT_EQ(GameManager::Instance().currentGameMode, r.mode);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(gc->currentLevel, 1);
    EXPECT_TRUE(obj(r.level)->active_self()) << r.level;
    EXPECT_NE(gc->player->get_component<VehicleController>(), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryDrivingMode, HubModes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sy::test
