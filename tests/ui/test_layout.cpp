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
    ui().layout();
    const UiRect r = obj("Canvas/E")->get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(r.x, c.expected.x, 0.05f) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 0.05f) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 0.05f) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 0.05f) << c.name;
}

constexpr float k23 = 2.0f / 3.0f;
const char* kTopRight = R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -10], "sizeDelta": [200, 100])";
const char* kInset = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40])";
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
    EXPECT_NEAR(panel.x, 1060 - 400, 0.01f);
    EXPECT_NEAR(panel.width, 800, 0.01f);
    const UiRect corner = obj("Canvas/Panel/Corner")->get_component<RectTransform>()->screen_rect();
    EXPECT_NEAR(corner.x, panel.x, 0.01f);
    EXPECT_NEAR(corner.y, panel.y, 0.01f);
    EXPECT_NEAR(corner.width, 100, 0.01f);
}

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

TEST_F(UiTest, GridPlacesLevelButtonsRowByRowAndGrowsToFit) {
    set_screen(1920, 1080);
    std::string buttons;
    for (int i = 1; i <= 7; ++i)
        buttons += std::string(i > 1 ? "," : "") + R"({"name": ")" + std::to_string(i) + R"(", "components": [{"type": "Image"}]})";
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Grid", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [700, 0]},
           {"type": "GridLayoutGroup", "cellSize": [200, 100], "spacing": [20, 10], "padding": [10, 10, 5, 5], "fitHeight": true}],
         "children": [)" + buttons + "]}]}]}"));
    step();
    ui().layout();
    // 700 wide holds three 200-unit cells with 20 between them: rows of 3, 3 and 1.
    EXPECT_NEAR(comp<RectTransform>("C/Grid").size().y, 5 + 3 * 100 + 2 * 10 + 5, 1e-3f);
    const UiRect first = comp<RectTransform>("C/Grid/1").screen_rect();
    const UiRect third = comp<RectTransform>("C/Grid/3").screen_rect();
    const UiRect fourth = comp<RectTransform>("C/Grid/4").screen_rect();
    const UiRect seventh = comp<RectTransform>("C/Grid/7").screen_rect();
    EXPECT_NEAR(first.x, 10, 1e-3f);
    EXPECT_NEAR(first.y + first.height, 1080 - 5, 1e-3f);
    EXPECT_NEAR(third.x, 10 + 2 * 220, 1e-3f);
    EXPECT_NEAR(fourth.x, 10, 1e-3f);
    EXPECT_NEAR(fourth.y, first.y - 110, 1e-3f);
    EXPECT_NEAR(seventh.y, first.y - 220, 1e-3f);
    // A hidden button leaves no gap.
    object("C/Grid/2").set_active(false);
    ui().layout();
    EXPECT_NEAR(comp<RectTransform>("C/Grid/3").screen_rect().x, 10 + 220, 1e-3f);
}

TEST_F(UiTest, ScreenPositionRoundTripsThroughAScaledCanvas) {
    set_screen(1280, 720);
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -50]}]},
        {"name": "Parent", "scale": [2, 2, 1], "components": [{"type": "RectTransform"}], "children": [
          {"name": "Coin", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}]}]}]}]})"));
    ui().layout();
    auto& coin = comp<RectTransform>("C/Parent/Coin");
    EXPECT_NEAR(coin.screen_position().x, 640, 1e-3f);
    const glm::vec2 target = comp<RectTransform>("C/Counter").screen_position();
    EXPECT_NEAR(target.x, 1280 - 100 * k23, 1e-3f);
    coin.set_screen_position(target);
    EXPECT_NEAR(coin.screen_position().x, target.x, 1e-3f);
    ui().layout();
    EXPECT_NEAR(coin.screen_position().x, target.x, 1e-3f);
    EXPECT_NEAR(coin.screen_position().y, target.y, 1e-3f);
}

}  // namespace
}  // namespace sy::test
