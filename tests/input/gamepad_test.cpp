// Gamepads through SDL's game-controller layer, driven by SDL's virtual pads as a player would drive real
// ones: plugging in and out, several pads, the timeline's pad events, rumble, and the bindings that turn
// pads and keys into the car's controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/prefs.hpp"
#include "platform/input/bindings.hpp"
#include "platform/input/gamepads.hpp"
#include "platform/input/input.hpp"
#include "platform/input/timeline.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Virtual pads are changed through Gamepads and their effect is read back through Input, so the
// tests step frames between the two. Values written straight into Input are read without a step.
class GamepadTest : public AppTest {
protected:
    Gamepads& pads() { return app().system<Gamepads>(); }
    Input& in() { return app().input(); }
    // Parses the events and feeds them from a hook at the start of each frame, so nothing plays
    // until the test steps. Call it once per test: a second call adds a second hook, and both
    // would feed the new player. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void play(const std::string& timeline_json) {
        std::vector<InputEvent> events;
        std::string error;
        ASSERT_TRUE(parse_timeline(nlohmann::json::parse(timeline_json), events, error)) << error;
        player_ = std::make_unique<TimelinePlayer>(app(), std::move(events));
        app().frame_start_hooks().push_back([this] { player_->feed(); });
    }
    // Kept in the fixture because the hook reaches it through `this` on later frames, long after
    // play() has returned.
    std::unique_ptr<TimelinePlayer> player_;
};

TEST_F(GamepadTest, AVirtualPadConnectsPressesAndPushesAndLetsGoWhenUnplugged) {
    ASSERT_TRUE(pads().available());
    // The returned handle is what the set_virtual and detach_virtual calls take; a negative one
    // means that no pad was made.
    const int pad = pads().attach_virtual("Test Pad");
    ASSERT_GE(pad, 0);
    step(2);
    EXPECT_EQ(pads().connected_count(), 1);
    EXPECT_TRUE(log_has("Gamepad 0 connected: Test Pad"));
    EXPECT_FLOAT_EQ(in().pad_axis("righttrigger"), 0.0f) << "a released trigger reads 0, not half way";

    pads().set_virtual_button(pad, "a", true);
    pads().set_virtual_axis(pad, "righttrigger", 0.5f);
    pads().set_virtual_axis(pad, "leftx", -1.0f);
    step(2);
    EXPECT_TRUE(in().get_pad_button("a"));
    // SDL carries axis values as 16-bit integers, so a value comes back slightly rounded and is
    // compared with a tolerance.
    EXPECT_NEAR(in().pad_axis("righttrigger"), 0.5f, 0.01f);
    EXPECT_NEAR(in().pad_axis("leftx"), -1.0f, 0.01f);
    // The minus sign picks the negative half of the axis, so full left travel counts as holding
    // "-leftx".
    EXPECT_TRUE(in().get_pad_button("-leftx")) << "a stick pushed over half way reads as a button too";
    EXPECT_EQ(in().last_device(), InputDevice::Pad);

    pads().detach_virtual(pad);
    step(2);
    EXPECT_EQ(pads().connected_count(), 0);
    EXPECT_TRUE(log_has("Gamepad 0 disconnected: Test Pad"));
    // No release was ever sent for "a" or the stick, so letting go has to come from the unplugging
    // itself. Otherwise a car would keep its last controls.
    EXPECT_FALSE(in().get_pad_button("a")) << "what an unplugged pad held is let go";
    EXPECT_FLOAT_EQ(in().pad_axis("leftx"), 0.0f);
}

TEST_F(GamepadTest, SeveralPadsPlayAsOneAndEachKeepsItsId) {
    const int first = pads().attach_virtual("One");
    const int second = pads().attach_virtual("Two");
    step(2);
    // Ids are handed out from 0 in the order the pads were attached.
    EXPECT_EQ(pads().names(), (std::map<int, std::string>{{0, "One"}, {1, "Two"}}));
    pads().set_virtual_button(first, "x", true);
    pads().set_virtual_button(second, "x", true);
    pads().set_virtual_axis(first, "lefty", 0.3f);
    pads().set_virtual_axis(second, "lefty", -0.8f);
    step(2);
    // Distance from the centre decides, not sign: -0.8 beats 0.3. A plain maximum would give 0.3
    // and a sum -0.5.
    EXPECT_NEAR(in().pad_axis("lefty"), -0.8f, 0.01f) << "the pad pushing furthest";
    pads().set_virtual_button(first, "x", false);
    step(2);
    EXPECT_TRUE(in().get_pad_button("x")) << "still held on the other pad";
    pads().detach_virtual(first);
    // Attached before any frame has run since the detach, so id 0 must be free for reuse at once
    // while "Two" keeps id 1.
    const int third = pads().attach_virtual("Three");
    step(2);
    EXPECT_EQ(pads().names(), (std::map<int, std::string>{{0, "Three"}, {1, "Two"}})) << "the lowest free id";
    (void)third;
}

// The last event presses a button after the disconnect on purpose, to show that it is logged and
// does not stop the game.
TEST_F(GamepadTest, TheTimelinePlaysPadEventsThroughVirtualPads) {
    play(R"([{"t": 0.0, "pad": "connect", "name": "Scripted"},
             {"t": 0.1, "pad": "button", "button": "start", "down": true},
             {"t": 0.2, "pad": "axis", "axis": "lefttrigger", "value": 1.0},
             {"t": 0.3, "pad": "button", "button": "start", "down": false},
             {"t": 0.4, "pad": "disconnect"},
             {"t": 0.5, "pad": "button", "button": "a", "down": true}])");
    // The three waits end at 0.15, 0.25 and 0.6 seconds, each between or after the events checked:
    // the press at 0.1, the trigger at 0.2, then the release, the disconnect and the late press.
    step_seconds(0.15);
    EXPECT_TRUE(in().get_pad_button("start"));
    step_seconds(0.1);
    EXPECT_NEAR(in().pad_axis("lefttrigger"), 1.0f, 0.01f);
    step_seconds(0.35);
    EXPECT_FALSE(in().get_pad_button("start"));
    EXPECT_EQ(pads().connected_count(), 0);
    EXPECT_TRUE(log_has("Scripted pad 0 is not connected"));
}

TEST_F(GamepadTest, AMalformedPadEventIsRefusedWithItsIndex) {
    struct Case {
        const char* event;
        const char* error;
    };
    // In turn: an unknown kind, an unknown button, a missing "down", a value out of range, an
    // unknown axis and an id past the last one.
    for (const Case& c : {Case{R"({"t": 0, "pad": "wiggle"})", "unknown pad event"},
                          Case{R"({"t": 0, "pad": "button", "button": "z", "down": true})", "needs \"button\""},
                          Case{R"({"t": 0, "pad": "button", "button": "a"})", "needs \"down\""},
                          Case{R"({"t": 0, "pad": "axis", "axis": "leftx", "value": 2})", "from -1 to 1"},
                          Case{R"({"t": 0, "pad": "axis", "axis": "wheel", "value": 0})", "needs \"axis\""},
                          Case{R"({"t": 0, "pad": "connect", "id": 9})", "from 0 to 7"}}) {
        std::vector<InputEvent> events;
        std::string error;
        // A valid key event goes first, so the broken one has index 1, counting from 0. A parser
        // that reported 0 for everything would fail here.
        EXPECT_FALSE(parse_timeline(nlohmann::json::parse(std::string("[{\"t\": 0, \"key\": \"A\", \"down\": true}, ") + c.event + "]"),
                                    events, error))
            << c.event;
        EXPECT_NE(error.find("event 1: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(GamepadTest, RumbleReachesEveryPad) {
    const int pad = pads().attach_virtual();
    step(2);
    pads().rumble(0.25f, 1.0f, 0.3f);
    // Read without a step: the request must reach the pad within the rumble() call.
    const auto r = pads().virtual_rumble(pad);
    EXPECT_EQ(r.count, 1);
    EXPECT_NEAR(r.low, 0.25f, 0.01f);
    EXPECT_NEAR(r.high, 1.0f, 0.01f);
}

TEST_F(GamepadTest, BindingsGiveTriggerTravelAndKeysAllOrNothing) {
    const InputBindings& b = InputBindings::of(app());
    // Written into Input directly under pad id 0, so this test needs no virtual pad and no frame.
    in().pad_axis(0, "righttrigger", 0.5f);
    EXPECT_NEAR(b.value(Action::Throttle, in()), 0.47f, 0.01f) << "past the trigger's small dead zone";
    EXPECT_TRUE(b.analogue(Action::Throttle, in()));
    in().pad_axis(0, "leftx", 0.1f);
    EXPECT_FLOAT_EQ(b.value(Action::SteerRight, in()), 0.0f) << "a stick at rest is inside the dead zone";
    // The trigger is still at 0.5, so this also shows that a held key wins: the value goes to the
    // full 1.0 and no longer counts as analogue.
    in().key("W", true);
    EXPECT_FLOAT_EQ(b.value(Action::Throttle, in()), 1.0f);
    EXPECT_FALSE(b.analogue(Action::Throttle, in()));
}

TEST_F(GamepadTest, ABrokenBindingsEntryFallsBackToTheDefaultsWithOneWarning) {
    struct Case {
        const char* entry;
        const char* reason;
    };
    // Some entries mix a good "keys" field with a bad one, yet the expected result is the complete
    // default set, never a partly applied entry.
    for (const Case& c : {Case{"{not json", "not valid JSON"}, Case{"[1, 2]", "expected an object of actions"},
                          Case{R"({"Fly": {"keys": ["F"]}})", "\"Fly\": no such action"},
                          Case{R"({"Nitro": {"keys": ["N"], "mouse": []}})", "\"Nitro\": \"mouse\": no such field"},
                          Case{R"({"Nitro": {"keys": ["N", "M", "K"]}})", "at most 2"},
                          Case{R"({"Nitro": {"keys": ["Page Up"]}})", "\"Page Up\" is not a key name"},
                          Case{R"({"Nitro": {"pad": ["z"]}})", "\"z\" is not a pad input"},
                          Case{R"({"Nitro": {"pad": [3]}})", "3 is not a pad input"}}) {
        app().prefs().set_string(InputBindings::kPrefKey, c.entry);
        // Saved before the restart, so that the new App meets the broken entry while reading its
        // preferences.
        app().prefs().save();
        restart_app();
        EXPECT_TRUE(InputBindings::of(app()) == InputBindings()) << c.entry;
        EXPECT_TRUE(log().contains("prefs.json: \"INPUT_BINDINGS\": ", LogLevel::Warning)) << c.entry;
        EXPECT_TRUE(log().contains(c.reason, LogLevel::Warning)) << c.entry;
        EXPECT_TRUE(log_has("the default controls are used"));
        // Asks for the bindings once more before counting: a further lookup must not repeat the
        // warning.
        InputBindings::of(app());
        int warnings = 0;
        for (const auto& line : log().lines())
            if (line.text.find("INPUT_BINDINGS") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1) << c.entry;
    }
}

TEST_F(GamepadTest, ARebindingIsKeptWithThePreferencesAcrossARestart) {
    InputBindings& b = InputBindings::of(app());
    // This only asks who else uses the key and binds nothing. N belongs to Nitro by default.
    EXPECT_EQ(b.key_clashes(Action::Camera, "N"), std::vector<Action>{Action::Nitro});
    // A new key goes in front and the former first one moves to second place. With two places per
    // action, N and Space become M and N, and Space drops out.
    b.bind_key(Action::Nitro, "M");
    b.bind_pad(Action::Nitro, "rightshoulder");
    InputBindings::save(app());
    restart_app();
    // Fetched again because `b` came from the App that restart_app() replaced.
    const InputBindings& back = InputBindings::of(app());
    EXPECT_EQ(back.get(Action::Nitro).keys, (std::vector<std::string>{"M", "N"}));
    EXPECT_EQ(back.get(Action::Nitro).pad, (std::vector<std::string>{"rightshoulder", "a"}));
    // An action that was not rebound must come back with its defaults after the save.
    EXPECT_EQ(back.get(Action::Throttle).keys, (std::vector<std::string>{"Up", "W"}));
    EXPECT_FALSE(log_has("the default controls are used"));
}

}  // namespace
}  // namespace sy::test
