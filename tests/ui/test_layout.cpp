/*
 * Checks that anchors, pivot, offsets and canvas scaling put elements at the right screen pixels.
 * The table test builds a one-element scene from each LayoutCase, runs a layout pass and compares
 * screen_rect() with hand-worked numbers. Two further tests cover nested transforms and a screen
 * that turns between passes. Rectangles start at the bottom-left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

struct LayoutCase {
    const char* name;
    int screen_w, screen_h;
    float match;
    // A piece of JSON without braces, pasted in after the type field and its comma, so it must
    // hold at least one field.
    const char* rect;  // RectTransform fields of the element
    UiRect expected;   // pixels
};

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ElementLandsWhereTheAnchorsSay) {
    const LayoutCase& c = GetParam();
    set_screen(c.screen_w, c.screen_h);
    const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": )" +
                              std::to_string(c.match) + R"(}], "children": [
        {"name": "E", "components": [{"type": "RectTransform", )" + std::string(c.rect) + R"(}]}]}]})";
    ASSERT_TRUE(load_scene_json(scene));
    // A layout pass alone is enough to read rectangles; no frame is stepped.
    ui().layout();
    const UiRect r = obj("Canvas/E")->get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(r.x, c.expected.x, 0.05f) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 0.05f) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 0.05f) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 0.05f) << c.name;
}

// The scale of a 720p screen: 1280 / 1920 = 720 / 1080 = 2 / 3.
constexpr float k23 = 2.0f / 3.0f;
// At 1920x1080 the right edge is 1920 - 20 and the top 1080 - 10, so the corner lies at (1700,
// 970). In portrait the same sums give 1080 - 220 = 860 and 1920 - 110 = 1810.
const char* kTopRight = R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -10], "sizeDelta": [200, 100])";
// With stretched anchors sizeDelta is added to the parent's size: 1080 - 40 = 1040 wide, which
// leaves 20 on both sides.
const char* kInset = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40])";
// At scale 1.25 the width is 375, so x is 1200 - 187.5 = 1012.5; the centre is at y 540 + 75, and
// half the height of 150 below it is 540.
const char* kCentred = R"("sizeDelta": [300, 120], "anchoredPosition": [0, 60])";
const char* kBottomBar = R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 150])";

INSTANTIATE_TEST_SUITE_P(
    Resolutions, LayoutTable,
    ::testing::Values(
        LayoutCase{"reference landscape", 1920, 1080, 0.5f, kTopRight, {1700, 970, 200, 100}},
        LayoutCase{"720p landscape", 1280, 720, 0.5f, kTopRight, {1700 * k23, 970 * k23, 200 * k23, 100 * k23}},
        // Portrait swaps the reference to 1080x1920.
        LayoutCase{"720p portrait", 720, 1280, 0.5f, kTopRight, {860 * k23, 1810 * k23, 200 * k23, 100 * k23}},
        LayoutCase{"reference portrait", 1080, 1920, 0.5f, kInset, {20, 20, 1040, 1880}},
        LayoutCase{"inset 720p", 1280, 720, 0.5f, kInset, {20 * k23, 20 * k23, 1880 * k23, 1040 * k23}},
        // A wide screen, width matched: scale 1.25, the canvas is 1920 units wide.
        LayoutCase{"wide, match width", 2400, 1080, 0.0f, kCentred, {1012.5f, 540, 375, 150}},
        // Height matched: scale 1, the canvas is 2400 units wide.
        LayoutCase{"wide, match height", 2400, 1080, 1.0f, kCentred, {1050, 540, 300, 120}},
        LayoutCase{"bottom bar portrait", 1080, 1920, 0.5f, kBottomBar, {0, 0, 1080, 150}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) {
        // gtest accepts letters, digits and underscores in these names, and they must be unique,
        // so cases must still differ after the replacement.
        std::string n = p.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UiTest, ChildrenNestInsideTheirParentAndFollowItsTransform) {
    set_screen(1920, 1080);
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "position": [100, 0, 0], "scale": [2, 2, 1],
         "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}],
         "children": [{"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                                          "pivot": [0, 0], "sizeDelta": [50, 50]}]}]}]}]})"));
    ui().layout();
    // The panel is 400x200 at the centre, moved 100 right, then doubled about its pivot.
    const UiRect panel = obj("Canvas/Panel")->get_component<RectTransform>()->screen_rect();
    // The doubled panel reaches 400 to either side of its pivot at 960 + 100 = 1060.
    EXPECT_NEAR(panel.x, 1060 - 400, 0.01f);
    EXPECT_NEAR(panel.width, 800, 0.01f);
    const UiRect corner = obj("Canvas/Panel/Corner")->get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(corner.x, panel.x, 0.01f);
    EXPECT_NEAR(corner.y, panel.y, 0.01f);
    EXPECT_NEAR(corner.width, 100, 0.01f);
}

// size() is in canvas units, not pixels: 1280 / (2/3) = 1920 in landscape, and 720 / (2/3) = 1080
// once the reference has turned too. The scale is therefore 2/3 both times.
TEST_F(UiTest, ScreenTurnChangesTheLayoutOnTheNextPass) {
    set_screen(1280, 720);
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]}]})"));
    ui().layout();
    EXPECT_NEAR(obj("Canvas/Full")->get_component<RectTransform>()->size().x, 1920, 0.01f);
    set_screen(720, 1280);
    ui().layout();
    EXPECT_NEAR(obj("Canvas/Full")->get_component<RectTransform>()->size().x, 1080, 0.01f);
    EXPECT_NEAR(obj("Canvas")->get_component<Canvas>()->scale_factor(), k23, 1e-4f);
}

}  // namespace
}  // namespace sy::test
