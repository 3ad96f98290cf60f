/*
 * Drives buttons and a scrolling list with touches, a mouse and scripted clicks, and checks which
 * control gets the press, the release and the click. The scenes bind button events to a
 * CallRecorder, whose hits and calls show what ran and in which order. Most tests give input and
 * then call step(), since the UI answers it in a frame. The recorder adds up over a whole test, so
 * later counts include earlier clicks unless the list is cleared.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// Two canvases; "Low" (order 0) holds a big button under a smaller one; "High" (order 5) an overlay
// panel on the right half. A recorder object takes the calls.
const char* kSceneInTestEvents = R"({"objects": [
  {"name": "Rec", "components": [{"type": "CallRecorder"}]},
  {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Overlay", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup"},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]}]},
  {"name": "Low", "components": [{"type": "Canvas"}], "children": [
    {"name": "Big", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Rec", "op": "Named", "arg": "big"}]}],
     "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Text", "text": "x", "raycastTarget": false}]}]},
    {"name": "Small", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "Button",
       "onClick": [{"target": "Rec", "op": "Hit"}],
       "onPointerDown": [{"target": "Rec", "op": "Named", "arg": "down"}],
       "onPointerUp": [{"target": "Rec", "op": "Named", "arg": "up"}]}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]}]}
]})";

class EventTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // At this size one scene unit is one pixel, with y running up: Small covers 100 to 300
        // both ways, its icon 175 to 225, and Overlay starts at x 960.
        set_screen(1920, 1080);
        // A fatal failure here keeps the test body from running, so no test sees rec as null.
        ASSERT_TRUE(load_scene_json(kSceneInTestEvents));
        step();
        rec = &comp<CallRecorder>("Rec");
    }
    // The object whose graphic takes a ray at this point, or null when nothing there does.
    GameObject* hit_at(float x, float y) {
        Graphic* g = ui().raycast({x, y});
        if (!g) return nullptr;
        return &g->game_object();
    }
    CallRecorder* rec = nullptr;
};

// Canvases rank by sortingOrder and not by their place in the scene text: High is listed first and
// still covers Low.
TEST_F(EventTest, RaycastFindsTheTopmostTarget) {
    // The icon (a child, drawn after its parent) lies over the small button, which lies over the big one.
    EXPECT_EQ(hit_at(200, 200), obj("Low/Small/Icon"));
    // 110 is inside the button but short of the icon, which starts at 175.
    EXPECT_EQ(hit_at(110, 110), obj("Low/Small"));
    // The label does not take rays, so the big button under it does.
    EXPECT_EQ(hit_at(480, 540), obj("Low/Big"));
    // The higher canvas covers the right half.
    EXPECT_EQ(hit_at(1500, 540), obj("High/Overlay"));
}

// Takes away one blocker at a time, so the ray falls to the next graphic below until none is left.
TEST_F(EventTest, CanvasGroupsAndInactiveObjectsLetRaysThrough) {
    comp<CanvasGroup>("High/Overlay").blocksRaycasts = false;
    EXPECT_EQ(hit_at(1500, 540), obj("Low/Big"));
    // Switching off the button takes its icon child along; otherwise the icon would still catch
    // the ray at (200, 200).
    object("Low/Small").set_active(false);
    EXPECT_EQ(hit_at(200, 200), obj("Low/Big"));
    comp<Graphic>("Low/Big").raycastTarget = false;
    EXPECT_EQ(hit_at(200, 200), nullptr);
}

TEST_F(EventTest, ClickOnlyWhenReleasedOverThePressedElement) {
    // Press on the small button, slide off onto the big one, release: no click for either.
    touch(TouchPhase::Began, 150, 150);
    step();
    EXPECT_TRUE(comp<Button>("Low/Small").is_held());
    touch(TouchPhase::Moved, 600, 600);
    step();
    touch(TouchPhase::Ended, 600, 600);
    step();
    EXPECT_EQ(rec->hits, 0);
    // The release goes to the button that was pressed although the finger is over Big by then. Big
    // adds no entry, so it got no click either.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Named:down", "Named:up"}));
    EXPECT_FALSE(comp<Button>("Low/Small").is_held());

    // Press and release over the button (through its icon child): one click.
    rec->calls.clear();
    tap(220, 220);
    EXPECT_EQ(rec->hits, 1);
    // onPointerUp runs before onClick.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Named:down", "Named:up", "Hit"}));

    // Slide off and back on before releasing still clicks.
    touch(TouchPhase::Began, 150, 150);
    step();
    // (900, 900) is still left of the overlay, so the finger is over Big when it leaves Small.
    touch(TouchPhase::Moved, 900, 900);
    step();
    touch(TouchPhase::Moved, 160, 160);
    step();
    touch(TouchPhase::Ended, 160, 160);
    step();
    // One from the tap before and one from this press.
    EXPECT_EQ(rec->hits, 2);
}

TEST_F(EventTest, OverlayBlocksAndPointerOverUiIsReported) {
    touch(TouchPhase::Began, 1500, 540);
    step();
    EXPECT_TRUE(ui().is_pointer_over_ui());
    EXPECT_TRUE(is_pointer_over_ui());
    touch(TouchPhase::Ended, 1500, 540);
    step();
    EXPECT_TRUE(rec->calls.empty()) << "the overlay covers the big button";
    // The release and this check belong to the same frame; only the step after it clears the
    // pointer.
    EXPECT_TRUE(ui().is_pointer_over_ui(0)) << "the frame of the release still counts";
    step();
    EXPECT_FALSE(ui().is_pointer_over_ui());
}

TEST_F(EventTest, DisabledButtonsAndLockedGroupsTakeNoClick) {
    comp<Button>("Low/Small").interactable = false;
    tap(150, 150);
    EXPECT_EQ(rec->hits, 0);
    // A disabled button sends no down or up either, not just no click.
    EXPECT_TRUE(rec->calls.empty());
    click("Low/Small");  // the scripted click takes the same road
    EXPECT_EQ(rec->hits, 0);

    comp<Button>("Low/Small").interactable = true;
    // The group sits on the canvas, an ancestor of Small, and blocks it although the button's own
    // flag is true again.
    auto* group = object("Low").add_component<CanvasGroup>();
    group->interactable = false;
    tap(150, 150);
    EXPECT_EQ(rec->hits, 0);
    group->interactable = true;
    tap(150, 150);
    EXPECT_EQ(rec->hits, 1);
}

TEST_F(EventTest, ScriptedClickRunsTheSceneBinding) {
    EXPECT_TRUE(click("Low/Big"));
    // Big binds only onClick, so a click on it leaves one entry with no down or up.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Named:big"}));
}

TEST_F(EventTest, TwoFingersHoldTwoControls) {
    touch(TouchPhase::Began, 150, 150, 0);
    touch(TouchPhase::Began, 480, 540, 1);
    step();
    EXPECT_TRUE(comp<Button>("Low/Small").is_held());
    EXPECT_TRUE(comp<Button>("Low/Big").is_held());
    touch(TouchPhase::Ended, 480, 540, 1);
    step();
    EXPECT_TRUE(comp<Button>("Low/Small").is_held());
    // Lifting finger 1 clicks Big alone. Small has no "up" yet because finger 0 still holds it.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Named:down", "Named:big"}));
    touch(TouchPhase::Ended, 150, 150, 0);
    step();
    EXPECT_EQ(rec->hits, 1);
}

TEST_F(EventTest, HeldButtonSwitchedOffLetsGo) {
    touch(TouchPhase::Began, 150, 150);
    step();
    object("Low/Small").set_active(false);
    // No step() comes before this check: set_active itself sends the release, without waiting for
    // a frame.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Named:down", "Named:up"}));
    touch(TouchPhase::Ended, 150, 150);
    step();
    EXPECT_EQ(rec->calls.size(), 2u) << "no second release and no click";
    EXPECT_EQ(rec->hits, 0);
}

TEST_F(EventTest, MouseActsAsTheFirstTouch) {
    mouse(true, 150, 150);
    step();
    mouse(false, 150, 150);
    step();
    EXPECT_EQ(rec->hits, 1);
}

// Runs on UiTest because it brings its own scene, so the screen size and the recorder are set up
// here instead of in EventTest.
TEST_F(UiTest, DraggingAListGivesUpTheButtonPress) {
    set_screen(1920, 1080);
    ASSERT_TRUE(load_scene_json(R"({"objects": [
      {"name": "Rec", "components": [{"type": "CallRecorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
          {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "vertical": true}],
         "children": [{"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}],
           "children": [{"name": "Level1", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Rec", "op": "Hit"}]}]}]}]}]}]})"));
    step();
    auto* rec = &comp<CallRecorder>("Rec");
    auto* content = &comp<RectTransform>("Canvas/Scroll/Content");
    // The button's top sits at the top of the 400-unit view: y 740 on a 1080 screen.
    touch(TouchPhase::Began, 960, 700);
    step();
    touch(TouchPhase::Moved, 960, 760);
    step();
    touch(TouchPhase::Moved, 960, 900);
    step();
    touch(TouchPhase::Ended, 960, 900);
    step();
    // The button rode along with the list to y 840 to 940, so the release at 900 is still over it.
    // It gets no click because the drag took the press away, not because the finger slid off.
    EXPECT_EQ(rec->hits, 0);
    // 900 - 700 = 200: the whole path of the finger counts, including its first move.
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01f);  // moved with the finger
    // Dragging far beyond the end stops at the end: 1000 of content in a 400 view scrolls 600.
    touch(TouchPhase::Began, 960, 400);
    step();
    touch(TouchPhase::Moved, 960, 1079);
    step();
    touch(TouchPhase::Ended, 960, 1079);
    step();
    // This drag covers 1079 - 400 = 679, which on top of the 200 from before would give 879
    // without the stop.
    EXPECT_NEAR(content->anchoredPosition.y, 600, 0.01f);
    EXPECT_NEAR(comp<ScrollRect>("Canvas/Scroll").normalized_position(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sy::test
