#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/car/nitro_manager.hpp"
#include "driving/track/pickup.hpp"
#include "driving/level/race_start_count_down.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/log/log.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// The level controller in the shipped GamePlay scene.
class ControllerTest : public test::AppTest {
protected:
    Vela_GameController* start(int level, bool drive = false) {
        SaveData::Instance().megarampModeLevel = std::max(1, std::min(level, 15));
        SaveData::Instance().Coins = 1000;
        Vela_SaveLoad::SaveProgress();
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = GameMode::MegaRamp;
        gm.CurrentLevel = level;
        EXPECT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        obj("Autopilot")->get_component<Autopilot>()->drive = drive;
        return app().find_object_of_type<Vela_GameController>();
    }
    VehicleController* car() { return VehicleSettings::of(app()).active_player.get(); }
    nlohmann::json saved() { return nlohmann::json::parse(test::read_text(Vela_SaveLoad::GetSavePath())); }
};

// Loading (1.8 s), a cut-scene, then "3", "2", "1", "GO!" over 10.5 s of game time; the car is released at
// "GO!" only, and a pause holds everything.
TEST_F(ControllerTest, CutSceneThenCountdownReleaseTheCarAtGo) {
    Vela_GameController* gc = start(1);
    ASSERT_NE(gc, nullptr);
    step(1);
    EXPECT_TRUE(obj("Canvas/LoadingScreen")->active_self());
    ASSERT_TRUE(step_until([&] { return gc->current_cutscene() && gc->current_cutscene()->active_self(); }, 3.0));
    step_seconds(0.3);
    EXPECT_FALSE(obj("Canvas/LoadingScreen")->active_self());
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(car()->game_object().parent(), gc->current_cutscene()->child(0));  // the car rides the anchor
    ASSERT_TRUE(step_until([&] { return obj("CountDownRig/CountLights")->active_self(); }, 6.0));
    EXPECT_EQ(car()->game_object().parent(), nullptr);
    EXPECT_FALSE(car()->can_control);
    auto* text = obj("Canvas/CountDownText")->get_component<Text>();
    EXPECT_EQ(text->text, "3");
    gc->PauseGame();
    step_seconds(5.0);
    EXPECT_EQ(text->text, "3");  // paused: nothing moves on
    gc->ResumeGame();
    step_seconds(10.3);
    EXPECT_FALSE(car()->can_control);
    EXPECT_EQ(text->text, "1");
    step_seconds(0.3);
    EXPECT_EQ(text->text, "GO!");
    EXPECT_TRUE(car()->can_control);
    EXPECT_TRUE(obj("Canvas/Hud")->active_self());
    EXPECT_TRUE(obj("Canvas/Controls")->active_self());
    EXPECT_TRUE(obj("Canvas/CoinBar")->active_self());
}

// A level number outside the mode's list plays level 1 and says so, instead of failing.
TEST_F(ControllerTest, ALevelOutsideTheListPlaysLevelOne) {
    Vela_GameController* gc = start(99);
    step_seconds(3.0);
    EXPECT_TRUE(log_has("Vela_GameController: level 99 does not exist in this mode; playing level 1"));
    EXPECT_EQ(gc->currentLevel, 1);
    EXPECT_TRUE(obj("Levels/MegaRamp/Level 1")->active_self());
    ASSERT_NE(car(), nullptr);
}

// The scene opened first, with no level chosen in this run (as a direct start does): level 1 plays, with a
// warning and no error line.
TEST_F(ControllerTest, ASceneOpenedFirstPlaysLevelOneWithoutAnError) {
    Vela_GameController* gc = start(0);
    step_seconds(3.0);
    EXPECT_TRUE(log_has("Vela_GameController: no level chosen; playing level 1"));
    for (const auto& l : log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    EXPECT_EQ(gc->currentLevel, 1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_TRUE(obj("Levels/MegaRamp/Level 1")->active_self());
}

// The doubling pays once per completion, however often the dialog calls it, and its button goes once used;
// the raised level is saved.
TEST_F(ControllerTest, DoublingPaysOnceAndTheRaisedLevelIsSaved) {
    Vela_GameController* gc = start(1, true);
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/MegaRampComplete")->active_self(); }, 120.0));
    step_seconds(1.0);
    const int total = gc->total_reward();
    ASSERT_GT(total, 0);
    EXPECT_EQ(saved()["Coins"].get<int>(), 1000 + total);
    EXPECT_TRUE(obj("Canvas/Dialogs/MegaRampComplete/Card/Double")->active_self());
    gc->twoXReward();
    EXPECT_FALSE(obj("Canvas/Dialogs/MegaRampComplete/Card/Double")->active_self()) << "the 2x button stays after it was used";
    gc->twoXReward();
    step_seconds(1.0);
    gc->twoXReward();
    step_seconds(1.0);
    EXPECT_EQ(SaveData::Instance().Coins, 1000 + 2 * total);
    EXPECT_EQ(saved()["Coins"].get<int>(), 1000 + 2 * total);
    EXPECT_EQ(saved()["megarampModeLevel"].get<int>(), 2);
}

// Without a reward the level still raises the saved progress, on disk at once.
TEST_F(ControllerTest, ALevelWithoutRewardSavesTheProgressAtOnce) {
    Vela_GameController* gc = start(2);
    ASSERT_TRUE(step_until([&] { return car() != nullptr; }, 5.0));
    gc->megaRampLevels[1].GiveReward = false;
    GameManager::Instance().TaskComplete();
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/MegaRampComplete")->active_self(); }, 5.0));
    EXPECT_EQ(saved()["megarampModeLevel"].get<int>(), 3);
    EXPECT_EQ(saved()["Coins"].get<int>(), 1000);
}

// Falling into the water loses the level once, with the reason shown.
TEST_F(ControllerTest, FallingIntoTheWaterLosesTheLevelOnce) {
    start(1);
    ASSERT_TRUE(step_until([&] { return car() && car()->can_control; }, 20.0));
    GameObject& go = car()->game_object();
    go.set_position(go.position() + glm::vec3(30.0f, 0.0f, 0.0f));  // beside the road, over the sea
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 10.0));
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_TRUE(obj("Canvas/Dialogs/LevelFailed/Card/Reason")->active_self());
    EXPECT_EQ(obj("Canvas/Dialogs/LevelFailed/Card/Reason/Text")->get_component<Text>()->text, "You fell off the track!");
    EXPECT_FALSE(log_has("Game loose being called multiple times !"));
    EXPECT_FALSE(obj("Canvas/Hud")->active_self());
}

// Nitro: the key boosts while held above 10 m/s and drains 5 a second; released, the tank refills 2 a second;
// a pickup tops it up to the brim.
TEST_F(ControllerTest, NitroDrainsWhileHeldAndRefillsAfter) {
    start(1);
    ASSERT_TRUE(step_until([&] { return car() && car()->can_control; }, 20.0));
    NitroManager* nitro = NitroManager::Instance();
    ASSERT_NE(nitro, nullptr);
    app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, "Up"});
    ASSERT_TRUE(step_until([&] { return car()->forward_speed() > 12.0f; }, 10.0));
    app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, "N"});
    step_seconds(2.0);
    EXPECT_TRUE(nitro->usingNitro);
    EXPECT_NEAR(nitro->currentNitroAmount, 90.0f, 0.5f);
    app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, false, {}, "N"});
    step_seconds(2.0);
    EXPECT_FALSE(nitro->usingNitro);
    EXPECT_NEAR(nitro->currentNitroAmount, 94.0f, 0.5f);
    nitro->AddNitroAmount(30.0f);
    EXPECT_EQ(nitro->currentNitroAmount, 100.0f);
}

// A coin pickup pays its value cut to a whole number.
TEST_F(ControllerTest, ACoinPickupPaysItsWholeValue) {
    Vela_GameController* gc = start(1);
    ASSERT_TRUE(step_until([&] { return car() && car()->can_control; }, 20.0));
    GameObject* coin = app().create_object("Bag");
    coin->set_position(car()->game_object().position());
    auto* trigger = coin->add_component<SphereCollider>();
    trigger->is_trigger = true;
    trigger->radius = 3.0f;
    trigger->rebuild();
    auto* p = coin->add_component<Pickup>();
    p->pickupType = PickupType::Coin;
    p->pickupValue = 2.9f;
    step(3);
    EXPECT_EQ(gc->collected_coins(), 2);
    EXPECT_FALSE(p->available());
}

}  // namespace
}  // namespace sy
