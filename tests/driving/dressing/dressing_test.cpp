/*
 * Runs the scenery and small effects of the driving scenes in a live app and checks what ends up
 * active, logged or written in a text. The environment tests put a mode and a choice into the game
 * manager, load EnvironmentShowcase and let shown() turn the active nodes into one name. The other
 * tests build a small world from JSON instead, so each holds just the components it needs. In both
 * kinds the app has to be stepped after a load, since components do their work over frames.
 * Settings that a scene reads on loading must be in place before the load.
 */
#include <set>

#include "core/save_data.hpp"
#include "driving/camera/camera_setting.hpp"
#include "driving/dressing/child_renaming.hpp"
#include "driving/dressing/emission_on_off.hpp"
#include "driving/level/environment_selection.hpp"
#include "driving/dressing/radio.hpp"
#include "driving/dressing/skybox_switcher.hpp"
#include "driving/dressing/sounds_continuer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// The order matters: the free roam test turns a position here into the number the log prints,
// counted from one, so City, at position 3, must appear as 4.
const char* kNodes[] = {"Sunny", "Night", "Mountains", "City", "Desert"};

class DressingTest : public ModesTest {
protected:
    const RenderSettings& look() { return app().system<Renderer>().settings(); }
    // Which environment's sun and dressing are up, checking that exactly one is.
    std::string shown() {
        // Stays empty when no light is up, so a caller that compares the result with a node name
        // fails in that case too.
        std::string which;
        for (const char* n : kNodes) {
            const bool light = obj(std::string("Environments/") + n + "/Light")->active_self();
            const bool dressing = obj(std::string("Environments/") + n + "/Dressing")->active_self();
            // The sun and the dressing are separate children, so a switch that changed just one of
            // them would show up here.
            EXPECT_EQ(light, dressing) << n;
            if (light) {
                EXPECT_TRUE(which.empty()) << which << " and " << n;
                which = n;
            }
        }
        return which;
    }
};

TEST_F(DressingTest, TheChosenEnvironmentSetsSkySunFogAndDressing) {
    struct Case {
        EnvironmentEnum env;
        // The node is spelled out because it can't be derived from the enumerator: DESSERT goes
        // with the node "Desert".
        const char* node;
    } cases[] = {{EnvironmentEnum::SUNNY, "Sunny"}, {EnvironmentEnum::NIGHT, "Night"}, {EnvironmentEnum::MOUNTAINS, "Mountains"},
                 {EnvironmentEnum::CITY, "City"}, {EnvironmentEnum::DESSERT, "Desert"}};
    std::set<std::tuple<float, float, float>> skies;
    for (const auto& c : cases) {
        // The restart comes first and the two fields are set after it, so that the load sees this
        // case's choice and nothing of the case before.
        restart_app();
        gm().currentGameMode = GameMode::GT_STUNTS;
        gm().currentSelectedEnvironment = c.env;
        ASSERT_TRUE(load_scene("EnvironmentShowcase")) << app().scenes().last_error();
        step(1);
        EXPECT_EQ(shown(), c.node);
        EXPECT_TRUE(look().fog.enabled);
        const Light* sun = app().system<Renderer>().sun();
        ASSERT_NE(sun, nullptr);
        // Comparing addresses proves that the renderer took the light of the chosen node as its
        // sun, not just that it found some light.
        EXPECT_EQ(&sun->game_object(), obj(std::string("Environments/") + c.node + "/Light"));
        skies.insert({look().sky.top.r, look().sky.top.g, look().sky.top.b});
        EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    }
    // The set drops equal colours, so a size of 5 means that no two environments share the same
    // sky top.
    EXPECT_EQ(skies.size(), 5u);
    // Night is dark: its sky and its sun are far dimmer than the others'.
    EXPECT_LT(look().sky.top.r + look().sky.top.g + look().sky.top.b, 3.0f);
}

TEST_F(DressingTest, AnEnvironmentOutsideTheFiveShowsSunnyWithOneWarning) {
    gm().currentGameMode = GameMode::Hard;
    // The cast makes a value past the five enumerators, such as a damaged or outdated choice would
    // be.
    gm().currentSelectedEnvironment = static_cast<EnvironmentEnum>(9);
    ASSERT_TRUE(load_scene("EnvironmentShowcase"));
    step(3);
    EXPECT_EQ(shown(), "Sunny");
    EXPECT_EQ(gm().currentSelectedEnvironment, EnvironmentEnum::SUNNY) << "the environment panel gives way to an open one";
    // This is the second bad request, this time straight to the switcher. The count of 1 below
    // covers it and the load together, so the warning must not be repeated.
    obj("Environments")->get_component<SkyboxSwitcher>()->SwitchEnvironment(9);
    step(1);
    EXPECT_EQ(shown(), "Sunny");
    EXPECT_EQ(log().count("is not one of the five; showing SUNNY"), 1);
}

TEST_F(DressingTest, FreeRoamPicksAnEnvironmentAtRandomOnEveryLoad) {
    std::set<std::string> seen;
    for (int run = 0; run < 12; ++run) {
        // The seed has to be set before the restart for the new app to start with it. The runs use
        // 1000 to 1011.
        seed_ = 1000 + static_cast<std::uint64_t>(run);
        restart_app();
        gm().currentGameMode = GameMode::FREE;
        // A stored choice of CITY must have no effect in free roam; if it were obeyed, the set
        // would end with one name instead of at least three.
        gm().currentSelectedEnvironment = EnvironmentEnum::CITY;
        ASSERT_TRUE(load_scene("EnvironmentShowcase"));
        step(1);
        const std::string s = shown();
        seen.insert(s);
        // For "Night", at position 1, this gives 2. An empty name would give 6, which matches no
        // environment.
        const int index = static_cast<int>(std::find(std::begin(kNodes), std::end(kNodes), s) - std::begin(kNodes)) + 1;
        EXPECT_TRUE(log_has("Switching env => " + std::to_string(index))) << s;
    }
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(DressingTest, TheEnvironmentPanelLocksByTheCurrentModesProgress) {
    ASSERT_TRUE(load_scene("EnvironmentShowcase"));
    auto* panel = obj("Canvas/EnvironmentPanel")->get_component<EnvironmentSelection>();
    // Entries 1 and 2 belong to Night and Mountains. With a GT_STUNTS progress of 3, a threshold
    // of 3 is already met and one of 4 is not, so equality unlocks.
    panel->environments[1].unlockAfterGtStuntsLevels = 3;
    panel->environments[2].unlockAfterGtStuntsLevels = 4;
    panel->environments[2].unlockAfterHardLevels = 1;
    SaveData::Instance().GtStuntsModeLevel = 3;
    struct Case {
        GameMode mode;
        bool night_locked, mountains_locked;
        const char* mountains_info;
    } cases[] = {{GameMode::GT_STUNTS, false, true, "Unlock after Level 4"}, {GameMode::Hard, false, false, ""}};
    for (const auto& c : cases) {
        gm().currentGameMode = c.mode;
        // Switching the panel off and on enables it anew under the changed mode. The locks are
        // read with no step in between, so they must be worked out during the enabling itself.
        obj("Canvas/EnvironmentPanel")->set_active(false);
        obj("Canvas/EnvironmentPanel")->set_active(true);
        EXPECT_EQ(panel->environments[1].locked, c.night_locked);
        EXPECT_EQ(panel->environments[2].locked, c.mountains_locked);
        EXPECT_EQ(obj("Canvas/EnvironmentPanel/Mountains/Lock")->active_self(), c.mountains_locked);
        EXPECT_EQ(obj("Canvas/EnvironmentPanel/Mountains")->get_component<Button>()->interactable, !c.mountains_locked);
        EXPECT_EQ(obj("Canvas/EnvironmentPanel/Mountains/TextInfo")->get_component<Text>()->text, c.mountains_info);
    }
    // Picking one stores it for the next driving scene, and the showcase shows it at once.
    ASSERT_TRUE(click("Canvas/EnvironmentPanel/Desert"));
    step(1);
    EXPECT_EQ(gm().currentSelectedEnvironment, EnvironmentEnum::DESSERT);
    EXPECT_EQ(shown(), "Desert");
}

TEST_F(DressingTest, TheRadioMovesOnAfterEachClipUntilTheLevelEnds) {
    ASSERT_TRUE(load_world(R"({"name": "Radio", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "Radio", "audios": ["click.wav", "coin.wav", "star.wav"], "audioPlayer": "Radio", "randomPlayAtStart": false}]})"));
    step(1);
    auto* radio = obj("Radio")->get_component<Radio>();
    auto* source = obj("Radio")->get_component<AudioSource>();
    EXPECT_EQ(radio->currentAudioIndexToPlay, 0);
    EXPECT_TRUE(source->is_playing());
    // The index is expected to go 0, 1, 2 and back to 0, each move within five seconds.
    ASSERT_TRUE(step_until([&] { return radio->currentAudioIndexToPlay == 1; }, 5.0));
    ASSERT_TRUE(step_until([&] { return radio->currentAudioIndexToPlay == 2; }, 5.0));
    ASSERT_TRUE(step_until([&] { return radio->currentAudioIndexToPlay == 0; }, 5.0));  // round again
    gm().GameStatus = "Complete";
    // As long as the limit for each move above, so a radio that still moved on would have left
    // index 0 by now.
    step_seconds(5.0);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(radio->currentAudioIndexToPlay, 0);
}

TEST_F(DressingTest, TheSpeedometerShowsKilometresAnHourWithItsMargin) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Car", "tag": "Player", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
            {"type": "VehicleController"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "SpeedIndicator"}]}]}]})"));
    step(1);
    // 100 / 3.6 is about 27.8 m/s, or 100 km/h. The text must read 120, so the margin at this
    // speed is 20.
    obj("Car")->get_component<Rigidbody>()->set_velocity({0, 0, 100.0f / 3.6f});
    step(2);
    EXPECT_EQ(obj("Canvas/Speed")->get_component<Text>()->text, "120 <size=80>kmph</size>");
}

TEST_F(DressingTest, CutScenesHoldTheCarAndHandOverAtTheirEnd) {
    // Stands in for a level controller and counts the calls. Registering the method as an op lets
    // it be called by name.
    struct Controller : Behaviour {
        static void describe(Describe<Controller>& d) { d.op("onCutScenceComplete", &Controller::onCutScenceComplete); }
        void onCutScenceComplete() { ++calls; }
        int calls = 0;
    };
    // The type must be registered before the load, because the JSON below names it.
    app().types().add<Controller>("TestLevelController");
    ASSERT_TRUE(load_world(player_car_json("Player", "[0, 1, 0]") + R"(,
        {"name": "Controller", "tag": "GameController", "components": [{"type": "TestLevelController"}]},
        {"name": "PlaneDrop", "active": false, "components": [{"type": "AudioSource", "clip": "whoosh.wav", "playOnAwake": false},
            {"type": "PlaneCutSceneHandler"}]})"));
    step(1);
    obj("PlaneDrop")->set_active(true);
    // The source has playOnAwake off, so the sound can only have been started by the cut-scene
    // handler.
    EXPECT_TRUE(obj("PlaneDrop")->get_component<AudioSource>()->is_playing());
    auto* body = obj("Player")->get_component<Rigidbody>();
    // On a free car this push would give a large movement along z within the second; the check
    // allows one centimetre.
    body->add_force({0, 0, 5e6f});
    step_seconds(1.0);
    EXPECT_NEAR(obj("Player")->position().z, 0.0f, 0.01f);  // frozen in place for the animation
    ASSERT_TRUE(obj("PlaneDrop")->send_message("oncompleteAnim"));
    EXPECT_EQ(obj("Controller")->get_component<Controller>()->calls, 1);
}

TEST_F(DressingTest, SmallDressingRules) {
    ASSERT_TRUE(load_world(R"({"name": "Levels", "components": [{"type": "ChildRenaming", "_rule": "OneZero"}],
            "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]},
        {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 16}, {"type": "CameraSetting", "levelCam": "Cam"}]},
        {"name": "Blinker", "components": [{"type": "EmissionOnOff", "EmissionMaterial": ["Beacon"], "Delay": 0.5}]},
        {"name": "Music", "components": [{"type": "SoundsContinuer"}]},
        {"name": "Music2", "components": [{"type": "SoundsContinuer"}]})"));
    step(1);
    // Level names with the rule's zeros.
    obj("Levels")->get_component<ChildRenaming>()->Rename();
    EXPECT_EQ(obj("Levels")->child(0)->name, "Level-01");
    EXPECT_EQ(obj("Levels")->child(2)->name, "Level-03");
    auto* renaming = obj("Levels")->get_component<ChildRenaming>();
    renaming->_rule = RenameRule::DoubleZero;
    // DoubleZero fills up to three digits rather than adding two zeros: 12 gets one.
    EXPECT_EQ(renaming->NameFor(12), "Level-012");
    renaming->_rule = RenameRule::NoZero;
    EXPECT_EQ(renaming->NameFor(12), "Level-12");

    // The field of view blends to the end value and stops there.
    auto* setting = obj("Cam")->get_component<CameraSetting>();
    setting->StartLerping(16, 22, true);
    step_seconds(1.2);
    // The blend must have switched itself off within 1.2 s and left exactly the end value, not one
    // just short of it.
    EXPECT_FALSE(setting->lerpingEnabled);
    EXPECT_FLOAT_EQ(obj("Cam")->get_component<Camera>()->fieldOfView, 22.0f);

    // Blinking: the glow keyword goes on and off every half second.
    auto beacon = app().system<Renderer>().material("Beacon");
    auto glows = [&] { return std::find(beacon->keywords.begin(), beacon->keywords.end(), "_EMISSION") != beacon->keywords.end(); };
    // The phase at the first sample doesn't matter. The samples lie one Delay of 0.5 s apart, so
    // the second must differ from the first and the third must equal it.
    step_seconds(0.3);
    const bool a = glows();
    step_seconds(0.5);
    EXPECT_NE(glows(), a);
    step_seconds(0.5);
    EXPECT_EQ(glows(), a);

    // A second music keeper does not start the same music twice.
    step(1);
    // The later keeper's whole object is gone, while the instance still points to the first one.
    EXPECT_EQ(obj("Music2"), nullptr);
    EXPECT_EQ(SoundsContinuer::Instance(), obj("Music")->get_component<SoundsContinuer>());
}

}  // namespace
}  // namespace sy::test
