/*
 * Runs UI tweens on a small canvas by stepping the app's clock, and checks values partway and at
 * the end. The fixture starts the bar empty and the text fully transparent green, so changes in
 * fill and alpha show up while the hue can be seen to stay.
 */
#include <gtest/gtest.h>

#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

class UiTweenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}], "children": [
            {"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]},
            {"name": "Toast", "components": [{"type": "Text", "color": [0, 1, 0, 0]}]}]}]})"));
        step();
    }
};

TEST_F(UiTweenTest, FadeFillColourAndGroupReachTheirEnds) {
    auto& text = comp<Text>("C/Toast");
    auto& bar = comp<Image>("C/Bar");
    bool faded = false;
    tween_fade(text, 1.0f, 0.3f).on_complete([&faded] { faded = true; });
    tween_fill(bar, 2.0f, 0.5f);  // clamped to full
    tween_group_alpha(comp<CanvasGroup>("C"), 0.5f, 0.2f);
    // 0.15 s is half of the 0.3 s fade, so alpha must lie strictly between its ends. The next 0.4
    // s brings the total to 0.55 s, past the longest tween of 0.5 s.
    step_seconds(0.15);
    EXPECT_GT(text.color.a, 0.0f);
    EXPECT_LT(text.color.a, 1.0f);
    step_seconds(0.4);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
    EXPECT_FLOAT_EQ(text.color.g, 1.0f) << "a fade keeps the colour";
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(comp<CanvasGroup>("C").alpha, 0.5f);
    tween_color(text, Color{1, 0, 0, 1}, 0.1f);
    step_seconds(0.2);
    EXPECT_EQ(text.color, (Color{1, 0, 0, 1}));
}

TEST_F(UiTweenTest, TypingNeverShowsHalfATag) {
    auto& text = comp<Text>("C/Toast");
    tween_text(text, "GO <color=red>NOW</color>", 0.6f);
    for (int i = 0; i < 40; ++i) {
        step();
        // Holds when no colour tag has begun or when its opening tag is there in full.
        EXPECT_EQ(text.text.find("<c", 0) == std::string::npos || text.text.find("<color=red>") != std::string::npos, true)
            << text.text;
    }
    EXPECT_EQ(text.text, "GO <color=red>NOW</color>");
}

TEST_F(UiTweenTest, TweenOfADestroyedElementStopsQuietly) {
    auto& bar = comp<Image>("C/Bar");
    tween_fill(bar, 1.0f, 1.0f);
    step(5);
    // The fill has a whole second to run, so it is still active when its target goes.
    app().destroy(&object("C/Bar"));
    step(120);
    EXPECT_EQ(app().system<Tweens>().running_count(), 0);
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sy::test
