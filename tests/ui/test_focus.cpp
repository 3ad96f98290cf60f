// Menus without a mouse: the focus lands on a screen's main action, moves with arrows, Tab and a pad,
// presses with Enter or A, steps sliders and flips toggles, follows panels as they open and close, and
// stays put while the player drives.
#include <gtest/gtest.h>

#include "platform/input/gamepads.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_focus.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// Three buttons in a row (B is the main action), a slider and a toggle below, and a panel over all of it.
const char* kScreen = R"({"objects": [
  {"name": "Rec", "components": [{"type": "CallRecorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 200], "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Rec", "op": "Named", "arg": "A"}]}]},
    {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "mainAction": true, "onClick": [{"target": "Rec", "op": "Named", "arg": "B"}]}]},
    {"name": "C", "components": [{"type": "RectTransform", "anchoredPosition": [400, 200], "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Rec", "op": "Named", "arg": "C"}]}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchoredPosition": [0, -50], "sizeDelta": [800, 50]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
    {"name": "Sound", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Toggle", "isOn": true}]},
    {"name": "Pedal", "components": [{"type": "RectTransform", "anchoredPosition": [700, -400], "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "focusable": false}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"}],
     "children": [
      {"name": "Later", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Rec", "op": "Named", "arg": "Later"}]}]},
      {"name": "Claim", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "mainAction": true, "onClick": [{"target": "Rec", "op": "Named", "arg": "Claim"}]}]}]}]}
]})";

// Opens kScreen at 1920x1080, where its positions count from the screen's centre. press() and
// pad() each take two frames, one with the key or button down and one with it up, so calling
// either twice gives two separate presses.
class FocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        set_screen(1920, 1080);
        ASSERT_TRUE(load_scene_json(kScreen));
        step();
        rec = &comp<CallRecorder>("Rec");
    }
    UiFocus& focus() { return app().system<UiFocus>(); }
    // The name of the focused object, or an empty string when nothing has the focus.
    std::string focused() {
        Selectable* s = focus().focused();
        return s ? s->game_object().name : "";
    }
    void press(const std::string& k) {
        key(k, true);
        step();
        key(k, false);
        step();
    }
    void pad(const std::string& b) {
        // The change is queued ahead of step(), so the frame that follows sees the button go down;
        // the second entry does the same for the release.
        pending_.push_back([this, b] { app().input().pad_button(0, b, true); });
        step();
        pending_.push_back([this, b] { app().input().pad_button(0, b, false); });
        step();
    }
    CallRecorder* rec = nullptr;
};

// Walks the layout: A, B and C stand in a row at y 200, Volume lies below them at -50 and Sound at
// -250.
TEST_F(FocusTest, KeysMoveTheFocusFromTheMainActionAndPressWhatItIsOn) {
    EXPECT_EQ(focused(), "B") << "a screen opens on its main action";
    EXPECT_FALSE(focus().ring_visible()) << "no ring until keys are used";
    press("Return");
    EXPECT_TRUE(focus().ring_visible());
    EXPECT_TRUE(rec->calls.empty()) << "the first press only shows the focus";
    press("Left");
    EXPECT_EQ(focused(), "A");
    press("Left");
    EXPECT_EQ(focused(), "A") << "no wrap at the edge";
    // Two presses, since the way from A to C leads over B.
    press("Right");
    press("Right");
    EXPECT_EQ(focused(), "C");
    press("Return");
    // The list holds this one call, so neither the first Return nor the moves pressed anything.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Named:C"});
    press("Down");
    // Volume is 800 wide and reaches under the whole row, so Down finds it from C as well.
    EXPECT_EQ(focused(), "Volume");
    press("Down");
    EXPECT_EQ(focused(), "Sound");
    press("Down");
    // Pedal lies lower still, at y -400, but has focusable set to false.
    EXPECT_EQ(focused(), "Sound") << "a control that is not focusable is left to the pointer";
    // Tab walks in reading order and wraps; Shift+Tab goes back.
    press("Tab");
    // The reading order is A, B, C, Volume, Sound, so the step after Sound goes round to A.
    EXPECT_EQ(focused(), "A");
    // Shift is held across both frames of the Tab press and let go only afterwards.
    key("LeftShift", true);
    press("Tab");
    key("LeftShift", false);
    // Going back from A, the first, wraps to the last.
    EXPECT_EQ(focused(), "Sound");
}

TEST_F(FocusTest, SlidersStepAndTogglesFlipWithTheSameKeysAndThePad) {
    auto& volume = comp<Slider>("Canvas/Volume");
    auto& sound = comp<Toggle>("Canvas/Sound");
    pad("dpdown");  // shows the focus
    // The second press is the one that moves, from B down to Volume.
    pad("dpdown");
    EXPECT_EQ(focused(), "Volume");
    pad("dpright");
    EXPECT_FLOAT_EQ(volume.value, 0.6f) << "left and right step a focused slider by a tenth";
    press("Left");
    press("Left");
    // Two steps down from 0.6, by keyboard this time; pad and keys change the same value.
    EXPECT_FLOAT_EQ(volume.value, 0.4f);
    // Left and right were spent on the value, so the focus did not move sideways.
    EXPECT_EQ(focused(), "Volume");
    // The stick moves the focus like the d-pad.
    pending_.push_back([this] { app().input().pad_axis(0, "lefty", 1.0f); });
    step();
    // Puts the stick back to the middle, so that it is not still pushed down during the presses
    // that follow.
    pending_.push_back([this] { app().input().pad_axis(0, "lefty", 0.0f); });
    step();
    EXPECT_EQ(focused(), "Sound");
    pad("a");
    // The toggle starts on in the scene, so one press turns it off and the next turns it on again.
    EXPECT_FALSE(sound.isOn);
    press("KeypadEnter");
    EXPECT_TRUE(sound.isOn);
}

TEST_F(FocusTest, APanelTakesTheFocusToItsMainActionAndGivesItBackWhenItCloses) {
    press("Right");  // shows the focus
    press("Right");
    EXPECT_EQ(focused(), "C");
    object("Canvas/Panel").set_active(true);
    // The focus moves in a frame, not inside set_active, so a step is needed after opening the
    // panel and again after closing it.
    step();
    EXPECT_EQ(focused(), "Claim") << "the panel's main action, not what it covers";
    press("Left");
    EXPECT_EQ(focused(), "Later");
    press("Up");
    // A, B and C are higher up at y 200, but the panel covers them, so Up finds nothing to go to.
    EXPECT_EQ(focused(), "Later") << "the buttons under the panel are out of reach";
    pad("a");
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Named:Later"});
    object("Canvas/Panel").set_active(false);
    step();
    // The focus goes to B and not back to C, where it stood before the panel opened.
    EXPECT_EQ(focused(), "B") << "a focus out of reach moves to the screen's main action";
}

TEST_F(FocusTest, AMainActionThatCannotBePressedYetTakesTheFocusOnceItCan) {
    // A race's panel: RACE waits until both racers are shown.
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Race", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
                                      {"type": "Button", "mainAction": true, "interactable": false}]}]}]})"));
    step();
    // Race is the main action but cannot be pressed, so the focus settles for the other button.
    EXPECT_EQ(focused(), "Back");
    // No key is pressed between the two checks, so the focus moves only because Race can now be
    // pressed.
    comp<Selectable>("Canvas/Race").set_interactable(true);
    step();
    EXPECT_EQ(focused(), "Race");
}

TEST_F(FocusTest, AControlUnderAnotherOneIsOutOfReach) {
    // A locked tile: its lock, a button of its own, lies over it and takes the press a click would give.
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Tile", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "Button"}],
       "children": [{"name": "Lock", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "Button"}]}]}]}]})"));
    step();
    std::vector<std::string> names;
    for (Selectable* s : focus().candidates()) names.push_back(s->game_object().name);
    // Both buttons are 300 by 300 at the same place, and the child is drawn over its parent, so
    // Tile is left out of the candidates altogether.
    EXPECT_EQ(names, std::vector<std::string>{"Lock"});
}

TEST_F(FocusTest, TheRingIsFourQuadsWhileKeysAreUsedAndGoesWithATouch) {
    // The count without a ring, to compare with; the first key press only shows the ring, so
    // nothing else in the picture changes.
    const int plain = ui().build_draw_list();
    press("Right");
    EXPECT_EQ(ui().build_draw_list(), plain + 4);
    // No control lies at (100, 100): a touch on empty screen is enough to hide the ring.
    tap(100, 100);
    EXPECT_FALSE(focus().ring_visible());
    EXPECT_EQ(ui().build_draw_list(), plain);
}

// Two reasons to hold the focus still are tried in turn, each given at the start of every frame
// through a hook. Without them Left would move from B to A and Return would add a call.
TEST_F(FocusTest, WhileThePlayerDrivesOrAScreenTakesTheKeysTheFocusStandsStill) {
    press("Tab");  // shows the focus
    app().frame_start_hooks().push_back([this] { app().input().note_driving(); });
    press("Left");
    press("Return");
    EXPECT_EQ(focused(), "B");
    EXPECT_TRUE(rec->calls.empty());
    app().frame_start_hooks().pop_back();
    // Frames with no driving noted separate the two halves, so the second one tests stand_aside.
    step(10);
    // This hook stays in place to the end; the App that holds it is destroyed in TearDown, while
    // the fixture it points to still exists.
    app().frame_start_hooks().push_back([this] { focus().stand_aside(); });
    press("Left");
    press("Return");
    EXPECT_EQ(focused(), "B");
    EXPECT_TRUE(rec->calls.empty());
}

}  // namespace
}  // namespace sy::test
