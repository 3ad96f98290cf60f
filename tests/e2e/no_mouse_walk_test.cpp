// From the first launch to a finished level and back to the hub with a pad alone, and with the keyboard
// alone: the consent, the hub's first windows, the mode panel, the garage, the level grid, the drive and the
// completion card, with no touch and no click on the way. The pad is an SDL virtual pad; it drives the car
// on the stick and the triggers, the keyboard walk's car is driven by the autopilot's key presses.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/track/track_level.hpp"
#include "platform/input/gamepads.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

enum class Hands { Pad, Keyboard };

class NoMouseWalk : public AppTest, public ::testing::WithParamInterface<Hands> {
protected:
    void SetUp() override {
        device_memory_mb_ = 2048;  // no app-open ad over the hub's windows
        AppTest::SetUp();
        write_text(data_.file("ad_sandbox.json"),
                   R"({"latency": 0.2, "init_latency": 0.2, "Admob": {"app_open": {"fill": 0.0}, "interstitial": {"fill": 0.0}},
                       "VideoNet": {"interstitial": {"fill": 0.0}}})");
        restart_app();
        // Nothing of the walk may come from a pointer.
        app().frame_start_hooks().push_back([this] {
            const Input& in = app().input();
            if (in.touch_count() > 0 || in.get_mouse_button(0)) pointer_used_ = true;
        });
        if (pad_walk()) {
            pad_ = app().system<Gamepads>().attach_virtual("Walk Pad");
            ASSERT_GE(pad_, 0);
        }
    }
    bool pad_walk() const { return GetParam() == Hands::Pad; }
    Gamepads& pads() { return app().system<Gamepads>(); }

    void pad_press(const char* button) {
        pads().set_virtual_button(pad_, button, true);
        step(3);
        pads().set_virtual_button(pad_, button, false);
        step(3);
    }
    void key_press(const char* key) {
        press_key(key);
        step();
    }
    void confirm() { pad_walk() ? pad_press("a") : key_press("Return"); }
    void back() { pad_walk() ? pad_press("b") : key_press("Escape"); }
    void left() { pad_walk() ? pad_press("dpleft") : key_press("Left"); }

    std::string focused() {
        Selectable* s = app().system<UiFocus>().focused();
        return s ? s->game_object().path() : "";
    }
    bool wait_focus(const std::string& path, double seconds = 20.0) {
        return step_until([&] { return focused() == path; }, seconds);
    }
    bool wait_scene(const std::string& name, double seconds = 30.0) {
        return step_until([&] { return app().scenes().active_name() == name; }, seconds);
    }

    // The pad's hands on the car: the stick follows the driving line ahead, the right trigger holds the
    // speed the road asks for, the left one brakes.
    void drive_with_the_pad() {
        app().frame_start_hooks().push_back([this] {
            VehicleController* car = VehicleSettings::of(app()).active_player.get();
            GameObject* level = obj("Levels/MegaRamp/Level 1");
            TrackLevel* track = level ? level->get_component<TrackLevel>() : nullptr;
            if (!car || !track || !car->can_control || track->build().line.size() < 2) return;
            const auto& line = track->build().line;
            const glm::vec3 pos = car->game_object().position();
            size_t near = 0;
            for (size_t i = 0; i < line.size(); ++i)
                if (glm::length(line[i].position - pos) < glm::length(line[near].position - pos)) near = i;
            size_t aim = near;
            while (aim + 1 < line.size() && (line[aim].distance - line[near].distance < 10.0f || line[aim].airborne)) ++aim;
            const glm::vec3 local = car->game_object().inverse_transform_point(line[aim].position);
            const float wanted = std::atan(2.0f * 2.65f * local.x / std::max(1.0f, local.x * local.x + local.z * local.z));
            const float v = car->forward_speed();
            const float target = line[near].speed;
            const bool ground = car->wheels_on_ground() >= 3;
            pads().set_virtual_axis(pad_, "leftx", ground ? std::clamp(wanted / std::max(0.01f, car->steer_lock_now()), -1.0f, 1.0f) : 0.0f);
            pads().set_virtual_axis(pad_, "righttrigger", ground && v < target ? std::clamp((target - v) / 4.0f, 0.3f, 1.0f) : 0.0f);
            pads().set_virtual_axis(pad_, "lefttrigger", ground && v > target + 2.0f ? 0.6f : 0.0f);
        });
    }

    int pad_ = -1;
    bool pointer_used_ = false;
};

TEST_P(NoMouseWalk, FromTheFirstLaunchToAFinishedLevelAndBackToTheHub) {
    ASSERT_TRUE(load_scene("Consent"));
    ASSERT_TRUE(wait_focus("Canvas/Dialog/Yes")) << "focused: " << focused();
    confirm();  // the first press shows the focus
    EXPECT_EQ(app().scenes().active_name(), "Consent");
    confirm();
    ASSERT_TRUE(wait_scene("MainMenu"));

    // The hub's first windows, one at a time: a claim is taken, the others are closed with the way back.
    int presses = 0;
    for (double quiet = 0.0; quiet < 3.0 && presses < 20;) {
        step_seconds(0.5);
        const std::string f = focused();
        if (f == "Canvas/Play") {
            quiet += 0.5;
            continue;
        }
        quiet = 0.0;
        ASSERT_FALSE(f.empty()) << "a hub window without a focused control";
        const bool take = f.ends_with("/Claim") || f.ends_with("/Ok");
        take ? confirm() : back();
        ++presses;
    }
    ASSERT_EQ(focused(), "Canvas/Play");
    EXPECT_GT(SaveData::Instance().Coins, 0) << "the welcome coins were claimed";

    confirm();
    ASSERT_TRUE(wait_focus("Canvas/ModePanel/Card/Modes/Mode0")) << "focused: " << focused();
    confirm();
    ASSERT_TRUE(wait_scene("PlayerSelection"));
    ASSERT_TRUE(wait_focus("Canvas/Play")) << "focused: " << focused();
    confirm();
    ASSERT_TRUE(wait_scene("LevelSelection"));
    ASSERT_TRUE(wait_focus("Canvas/MegaRmapModeLevels/Card/Scroller/1")) << "focused: " << focused();
    confirm();
    ASSERT_TRUE(wait_scene("GamePlay"));

    if (pad_walk()) drive_with_the_pad();
    else obj("Autopilot")->get_component<Autopilot>()->drive = true;
    const std::string card = "Canvas/Dialogs/MegaRampComplete";
    ASSERT_TRUE(step_until([&] { return obj(card)->active_self() || obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 180.0));
    ASSERT_TRUE(obj(card)->active_self()) << "the level was lost";
    ASSERT_TRUE(wait_focus(card + "/Card/Buttons/Next")) << "a completion card opens on Next; focused: " << focused();
    left();
    left();
    EXPECT_EQ(focused(), card + "/Card/Buttons/Home");
    confirm();
    ASSERT_TRUE(wait_scene("MainMenu"));
    EXPECT_EQ(nlohmann::json::parse(read_text(Vela_SaveLoad::GetSavePath()))["megarampModeLevel"].get<int>(), 2);
    EXPECT_FALSE(pointer_used_) << "a touch or a click on the way";
}

// B is the way back (Escape's path) outside driving; while the player drives it is the handbrake and Start
// goes back (to the pause menu) instead.
class PadBack : public AppTest {
protected:
    void press(const std::string& b, bool driving) {
        for (bool down : {true, false}) {
            app().frame_start_hooks().push_back([this, b, down, driving] {
                if (driving) app().input().note_driving();
                app().input().pad_button(0, b, down);
            });
            step();
            app().frame_start_hooks().pop_back();
        }
    }
};

TEST_F(PadBack, BClosesThePanelOnTopExceptWhileDrivingWhenStartDoes) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Panel", "components": [{"type": "BackKey", "closeSelf": true}]},
                                               {"name": "Top", "components": [{"type": "BackKey", "closeSelf": true}]}]})"));
    step();
    press("b", false);
    EXPECT_FALSE(obj("Top")->active_self());
    EXPECT_TRUE(obj("Panel")->active_self());
    press("b", true);
    EXPECT_TRUE(obj("Panel")->active_self()) << "B is the handbrake while driving";
    press("start", true);
    EXPECT_FALSE(obj("Panel")->active_self());
}

INSTANTIATE_TEST_SUITE_P(Hands, NoMouseWalk, ::testing::Values(Hands::Pad, Hands::Keyboard),
                         [](const auto& info) { return info.param == Hands::Pad ? "Pad" : "Keyboard"; });

}  // namespace
}  // namespace sy::test
