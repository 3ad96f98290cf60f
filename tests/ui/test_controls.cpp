/*
 * Drives toggles, sliders, input fields and images in scenes written as JSON, and checks their
 * state and the calls their bindings make. A tap, typed text or a setter changes a control, and a
 * CallRecorder named as the binding's target keeps strings such as Named:high in call order.
 * ControlsTest shares one scene between the toggle and slider tests; the other tests load a small
 * scene of their own.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/toggle_group.hpp"
#include "platform/ui/ui_draw.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// On a 1920x1080 screen the canvas scale is 1, so units are pixels from the centre: Low is centred
// at x 660, High at 1260, and the slider's track spans x 460 to 1460 around y 240. Check and Fill
// take no rays, so presses reach the control beneath them.
const char* kControls = R"({"objects": [
  {"name": "Rec", "components": [{"type": "CallRecorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Quality", "components": [{"type": "RectTransform"}, {"type": "ToggleGroup"}]},
    {"name": "Low", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0]}, {"type": "Image"},
      {"type": "Toggle", "isOn": true, "group": "Canvas/Quality", "graphic": "Canvas/Low/Check",
       "onValueChanged": [{"target": "Rec", "op": "Flag"}]}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "High", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"},
      {"type": "Toggle", "isOn": false, "group": "Canvas/Quality", "onValueChanged": [{"target": "Rec", "op": "Named", "arg": "high"}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [1000, 50]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 3, "fillRect": "Canvas/Volume/Fill",
       "onValueChanged": [{"target": "Rec", "op": "Value"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.3, 1], "sizeDelta": [0, 0]},
                                                   {"type": "Image", "raycastTarget": false}]}]}]}
]})";

class ControlsTest : public UiTest {
protected:
    // The recorder exists once the scene is loaded, so it is looked up last. A failed load is
    // fatal, and gtest then skips the test body, so rec is not used while null.
    void SetUp() override {
        UiTest::SetUp();
        set_screen(1920, 1080);
        ASSERT_TRUE(load_scene_json(kControls));
        step();
        rec = &comp<CallRecorder>("Rec");
    }
    CallRecorder* rec = nullptr;
};

// The recorder shows Low's switch-off reported before High's switch-on. Low's binding has no arg,
// so the call carries the new value; High's fixed arg is passed instead of it.
TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto& low = comp<Toggle>("Canvas/Low");
    auto& high = comp<Toggle>("Canvas/High");
    EXPECT_TRUE(comp<Image>("Canvas/Low/Check").enabled());
    tap(960 + 300, 540);  // the high toggle
    EXPECT_TRUE(high.isOn);
    EXPECT_FALSE(low.isOn);
    EXPECT_FALSE(comp<Image>("Canvas/Low/Check").enabled()) << "the check mark hides with the value";
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Flag:false", "Named:high"}));
    // Clicking the one that is on leaves it on: the group needs one.
    tap(960 + 300, 540);
    EXPECT_TRUE(high.isOn);
    EXPECT_EQ(rec->calls.size(), 2u);
    // Switching on from code turns the other off too.
    low.set_is_on(true);
    EXPECT_FALSE(high.isOn);
    // With switching off allowed, the last one may go off.
    comp<ToggleGroup>("Canvas/Quality").allowSwitchOff = true;
    low.set_is_on(false);
    EXPECT_FALSE(low.isOn);
    EXPECT_FALSE(comp<ToggleGroup>("Canvas/Quality").any_toggles_on());
}

// Values are kept within 0..10, rounded once wholeNumbers is set, and reported when the stored
// value changes: 42 gives 10, -1 gives 0, 6.6 gives 7, and 7.2 gives 7 again, so three calls in
// all.
TEST_F(ControlsTest, SliderClampsRoundsAndReportsChanges) {
    auto& s = comp<Slider>("Canvas/Volume");
    s.set_value(42);
    EXPECT_FLOAT_EQ(s.value, 10);
    s.set_value(-1);
    EXPECT_FLOAT_EQ(s.value, 0);
    s.wholeNumbers = true;
    s.set_value(6.6f);
    EXPECT_FLOAT_EQ(s.value, 7);
    s.set_value(7.2f);  // rounds to the same value: no report
    EXPECT_EQ(rec->calls.size(), 3u);
    EXPECT_EQ(rec->calls.back(), "Value:" + std::to_string(7.0f));
    // The fill is checked after a frame; its right anchor is the value's share of the range, 7 /
    // 10 = 0.7.
    step();
    EXPECT_NEAR(comp<RectTransform>("Canvas/Volume/Fill").anchorMax.x, 0.7f, 1e-5f);
    // Pressing at three quarters of the track sets 7.5, rounded to 8.
    tap(460 + 750, 240);
    EXPECT_FLOAT_EQ(s.value, 8);
    // The last recorded call stays the tap's 8, which shows that this setter changes the value
    // silently.
    s.set_value_without_notify(2);
    EXPECT_FLOAT_EQ(s.value, 2);
    EXPECT_EQ(rec->calls.back(), "Value:" + std::to_string(8.0f));
}

// No step or setter runs here: the 9 is already brought down to the maximum of 5 when the load
// returns.
TEST_F(UiTest, SliderFromSceneStartsClamped) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "S", "components": [{"type": "Slider", "minValue": 1, "maxValue": 5, "value": 9, "wholeNumbers": true}]}]}]})"));
    EXPECT_FLOAT_EQ(comp<Slider>("C/S").value, 5);
}

// The limit counts characters, not bytes: ë takes two bytes in UTF-8, yet Zoë<b> keeps five
// characters, where five bytes would end after the <. The field covers x 660 to 1260 and y 500 to
// 580, so a tap at the centre focuses it and one at (10, 10) falls outside.
TEST_F(UiTest, InputFieldTypesWithinItsLimitAndEndsTheEdit) {
    set_screen(1920, 1080);
    ASSERT_TRUE(load_scene_json(R"({"objects": [
      {"name": "Rec", "components": [{"type": "CallRecorder"}]},
      {"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Name", "components": [{"type": "RectTransform", "sizeDelta": [600, 80]}, {"type": "Image"},
            {"type": "InputField", "characterLimit": 5, "textComponent": "C/Name/Text", "placeholder": "C/Name/Hint",
             "onEndEdit": [{"target": "Rec", "op": "Named"}]}],
         "children": [{"name": "Text", "components": [{"type": "Text", "raycastTarget": false}]},
                      {"name": "Hint", "components": [{"type": "Text", "text": "Your name", "raycastTarget": false}]}]}]}]})"));
    step();
    auto& field = comp<InputField>("C/Name");
    auto& rec = comp<CallRecorder>("Rec");
    EXPECT_TRUE(comp<Text>("C/Name/Hint").enabled());
    tap(960, 540);
    ASSERT_TRUE(field.is_focused());
    ui().text_input("Zoë<b>");
    step();
    EXPECT_EQ(field.text, "Zoë<b");
    EXPECT_EQ(comp<Text>("C/Name/Text").text, "Zoë<b");
    EXPECT_FALSE(comp<Text>("C/Name/Text").richText) << "typed markup is shown, never parsed";
    EXPECT_FALSE(comp<Text>("C/Name/Hint").enabled());
    type_text("\b");  // the platform's backspace
    step();
    EXPECT_EQ(field.text, "Zoë<");
    // Handled in order within one step: x is added, the backspace removes it, then y is added.
    type_text("x\by");
    step();
    EXPECT_EQ(field.text, "Zoë<y");
    // A press elsewhere ends the edit.
    tap(10, 10);
    EXPECT_FALSE(field.is_focused());
    // Without an arg the binding passes the field's text. A single entry also shows that typing
    // itself made no call.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Named:Zoë<y"}));
    // Return ends an edit too.
    tap(960, 540);
    type_text("\n");
    step();
    EXPECT_FALSE(field.is_focused());
    EXPECT_EQ(rec.calls.size(), 2u);
}

TEST_F(UiTest, ImageFillAmountIsClampedAndDrivesTheGeometry) {
    set_screen(1920, 1080);
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 40]},
                                       {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]}]}]})"));
    step();
    ASSERT_EQ(ui().build_draw_list(), 1);
    float max_x = 0;
    // The bar starts at x 0 and the scale is 1, so the rightmost vertex gives the filled width:
    // 400 * 0.25 = 100.
    for (const auto& v : ui().draw_list()->vertices) max_x = std::max(max_x, v.pos.x);
    EXPECT_NEAR(max_x, 100, 0.01f);
    auto& img = comp<Image>("C/Bar");
    img.set_fill_amount(3);
    EXPECT_FLOAT_EQ(img.fillAmount, 1);
    img.set_fill_amount(0);
    EXPECT_EQ(ui().build_draw_list(), 0) << "an empty bar draws nothing";
}

TEST_F(UiTest, PicturesLoadFromContentAndBadOnesShowAStandIn) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Good", "components": [{"type": "Image", "sprite": "textures/grass.png"}]},
        {"name": "Missing", "components": [{"type": "Image", "sprite": "ui/nothing_here.png"}]},
        {"name": "Outside", "components": [{"type": "Image", "sprite": "../CMakeLists.txt"}]}]}]})"));
    step();
    ui().build_draw_list();
    // A second build gives a repeated warning the chance to appear, which would raise the count
    // checked below to 2.
    ui().build_draw_list();
    TextureCache& tex = ui().textures();
    const UiTexture* good = tex.get(tex.picture("textures/grass.png"));
    ASSERT_NE(good, nullptr);
    EXPECT_FALSE(good->failed);
    EXPECT_GT(good->width, 2);
    const UiTexture* missing = tex.get(tex.picture("ui/nothing_here.png"));
    // A picture that fails to load still has an entry, marked by failed, so the lookup does not
    // return null.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->failed);
    EXPECT_EQ(log().count("UI picture ui/nothing_here.png cannot be loaded"), 1) << "one warning, not one per frame";
    EXPECT_TRUE(log_has("UI picture ../CMakeLists.txt cannot be loaded: the path must stay below content/"));
}

}  // namespace
}  // namespace sy::test
