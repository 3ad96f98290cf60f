#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Starting, skipping and retrying a level of the shipped GamePlay scene, on a new player's save.
class RetryTest : public test::AppTest {
protected:
    Vela_GameController* start(GameMode mode, int level) {
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = mode;
        gm.CurrentLevel = level;
        EXPECT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        return gc();
    }
    Vela_GameController* gc() { return app().find_object_of_type<Vela_GameController>(); }
    VehicleController* car() { return VehicleSettings::of(app()).active_player.get(); }
    bool in_control() { return car() && car()->can_control; }
    void key(const std::string& name, bool down) { app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, down, {}, name}); }
    // Game seconds from now until the player may drive the reloaded level, and whether a cut-scene showed.
    double seconds_to_control(bool& cutscene_seen) {
        const double t0 = app().time().time;
        Handle<Vela_GameController> old(gc());
        cutscene_seen = false;
        const bool ok = step_until([&] {
            Vela_GameController* c = gc();
            if (old.get() || !c) return false;
            if (c->current_cutscene() && c->current_cutscene()->active_self()) cutscene_seen = true;
            return c->quick_start() && in_control();
        }, 20.0);
        return ok ? app().time().time - t0 : 99.0;
    }
};

// The first start plays its cut-scene, with the skip button on a new save (no ads due yet); a key skips it,
// and the countdown starts at once. Escape pauses instead of skipping.
TEST_F(RetryTest, AKeyOrATapSkipsTheFirstCutSceneOnANewSave) {
    ASSERT_EQ(SaveData::Instance().megarampModeLevel, 1);
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "key");
        Vela_GameController* c = start(GameMode::MegaRamp, 1);
        ASSERT_TRUE(step_until([&] { return c->cutscene_playing() && !obj("Canvas/LoadingScreen")->active_self(); }, 4.0));
        EXPECT_TRUE(obj("Canvas/Skip")->active_self());
        key("Escape", true);
        step(2);
        key("Escape", false);
        step(1);
        EXPECT_TRUE(c->cutscene_playing());  // the back key pauses; it does not skip
        if (obj("Canvas/Dialogs/PauseMenu")->active_self()) ASSERT_TRUE(click("Canvas/Dialogs/PauseMenu/Card/Resume"));
        step(1);
        ASSERT_EQ(app().time().time_scale, 1.0f);
        ASSERT_TRUE(c->cutscene_playing());
        if (tap) {
            app().input().enqueue({PendingInput::Kind::Touch, 0, TouchPhase::Began, false, {640.0f, 300.0f}, ""});
            step(1);
            app().input().enqueue({PendingInput::Kind::Touch, 0, TouchPhase::Ended, false, {640.0f, 300.0f}, ""});
        } else {
            key("Return", true);
            step(2);
            key("Return", false);
        }
        step(1);
        EXPECT_FALSE(c->cutscene_playing());
        EXPECT_FALSE(c->current_cutscene()->active_self());
        EXPECT_FALSE(obj("Canvas/Skip")->active_self());
        EXPECT_TRUE(obj("CountDownRig/CountLights")->active_self());
        EXPECT_EQ(obj("Canvas/CountDownText")->get_component<Text>()->text, "3");
        ASSERT_NE(car(), nullptr);
        EXPECT_EQ(car()->game_object().parent(), nullptr);
        EXPECT_FALSE(car()->can_control);  // the full countdown still runs on a first start
    }
}

// Retry, from the fail card and from the pause menu, puts the player back in control within 3 s of game time:
// no cut-scene, the short "3", "2", "1", "GO!". The next level is a first start again, cut-scene and all.
TEST_F(RetryTest, RetryReachesControlWithinThreeSecondsWithoutTheCutScene) {
    Vela_GameController* c = start(GameMode::MegaRamp, 1);
    obj("Autopilot")->get_component<Autopilot>()->drive = false;
    ASSERT_TRUE(step_until([&] { return c->cutscene_playing(); }, 4.0));
    c->onskipClick();
    ASSERT_TRUE(step_until([&] { return in_control(); }, 15.0));
    GameManager::Instance().GameLoose(1);
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 5.0));

    bool cutscene = false;
    ASSERT_TRUE(click("Canvas/Dialogs/LevelFailed/Card/Buttons/Retry"));
    const double from_fail_card = seconds_to_control(cutscene);
    EXPECT_LE(from_fail_card, 3.0);
    EXPECT_FALSE(cutscene);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_TRUE(log_has("Vela_GameController: the player drives (retry)"));
    EXPECT_TRUE(obj("Canvas/Hud")->active_self());
    EXPECT_TRUE(obj("Canvas/Controls")->active_self());

    // From the pause menu, in the middle of the drive.
    step_seconds(1.0);
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    step(2);
    ASSERT_TRUE(obj("Canvas/Dialogs/PauseMenu")->active_self());
    ASSERT_TRUE(click("Canvas/Dialogs/PauseMenu/Card/Retry"));
    const double from_pause = seconds_to_control(cutscene);
    EXPECT_LE(from_pause, 3.0);
    EXPECT_FALSE(cutscene);
    EXPECT_EQ(app().time().time_scale, 1.0f);
    std::printf("tap-to-control: %.2f s from the fail card, %.2f s from the pause menu (game time)\n", from_fail_card, from_pause);

    // The next level starts with its cut-scene.
    gc()->NextLevel();
    ASSERT_TRUE(step_until([&] { return gc() && gc() != c && gc()->cutscene_playing(); }, 5.0));
    EXPECT_FALSE(gc()->quick_start());
}

// A race retried goes straight to the short countdown with the same opponents, without the opponent panel.
TEST_F(RetryTest, ARaceRetryNeedsNoOpponentPanel) {
    Vela_GameController* c = start(GameMode::Hard, 1);
    ASSERT_TRUE(step_until([&] { return c->cutscene_playing(); }, 4.0));
    c->onskipClick();
    step(2);
    c->RetryLevel();
    bool cutscene = false;
    EXPECT_LE(seconds_to_control(cutscene), 3.0);
    EXPECT_FALSE(cutscene);
}

// After a fall past a checkpoint, Retry goes on from that checkpoint; a restart from the pause menu starts
// from the start line again.
TEST_F(RetryTest, ARetryAfterAFallGoesOnFromTheLastCheckpoint) {
    Vela_GameController* c = start(GameMode::MegaRamp, 6);  // "Narrow Bridge": a checkpoint after the bridge
    obj("Autopilot")->get_component<Autopilot>()->drive = false;
    ASSERT_TRUE(step_until([&] { return c->cutscene_playing(); }, 4.0));
    c->onskipClick();
    ASSERT_TRUE(step_until([&] { return in_control(); }, 15.0));
    auto checkpoint_of = [&](Vela_GameController* gc) -> GameObject* {
        GameObject* items = gc->megaRampLevels[5].LevelObject.get()->find_child("Items");
        if (!items) return nullptr;
        for (const auto& ch : items->children())
            if (ch->name.rfind("Checkpoint ", 0) == 0) return ch.get();
        return nullptr;
    };
    GameObject* cp = checkpoint_of(c);
    ASSERT_NE(cp, nullptr);
    GameObject& body = car()->game_object();
    body.set_position(cp->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    body.set_rotation(cp->rotation());
    if (auto* rb = body.get_component<Rigidbody>()) rb->set_velocity(glm::vec3(0.0f));
    ASSERT_TRUE(step_until([&] { return Vela_GameController::lastSpawnPoint().get() != nullptr; }, 1.0));
    GameManager::Instance().GameLoose(1);
    ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 5.0));
    ASSERT_TRUE(click("Canvas/Dialogs/LevelFailed/Card/Buttons/Retry"));
    bool cutscene = false;
    EXPECT_LE(seconds_to_control(cutscene), 3.0);
    GameObject* respawn = checkpoint_of(gc())->find_child("Respawn");
    ASSERT_NE(respawn, nullptr);
    EXPECT_LT(glm::length(car()->game_object().position() - respawn->position()), 3.0f);
    EXPECT_TRUE(log_has("Vela_GameController: going on from " + checkpoint_of(gc())->name));
    EXPECT_GT(gc()->progress().fraction(), 0.2f);

    // The pause menu's restart: from the start line.
    ASSERT_TRUE(click("Canvas/Hud/PauseButton"));
    step(2);
    ASSERT_TRUE(click("Canvas/Dialogs/PauseMenu/Card/Retry"));
    EXPECT_LE(seconds_to_control(cutscene), 3.0);
    GameObject* spawn = gc()->megaRampLevels[5].playerSpawnPoint.get();
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(glm::length(car()->game_object().position() - spawn->position()), 3.0f);
}

}  // namespace
}  // namespace sy
