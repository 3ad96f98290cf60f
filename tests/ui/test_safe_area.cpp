// The free rectangle left by what covers the screen, and elements that lay out in it.
#include <gtest/gtest.h>

#include "platform/ui/covered_areas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// The tolerance is a twentieth of a pixel, and what names the failing case in the output.
void expect_rect(const UiRect& got, const UiRect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

// The largest area wins. For the landscape corner the piece on the right has 680 * 720 = 489600
// against 1280 * 220 = 281600 above; in portrait the piece above wins with 600 * 283 = 169800
// against 100 * 700 = 70000. free_rect_of works from its arguments alone, so no fixture is needed.
TEST(FreeRect, TakesTheLargestPieceThatMeetsNothing) {
    struct Case {
        const char* name;
        UiRect screen;
        std::vector<UiRect> covered;
        UiRect expected;
    };
    const Case cases[] = {
        {"nothing covered", {0, 0, 1280, 720}, {}, {0, 0, 1280, 720}},
        {"top strip", {0, 0, 1280, 720}, {{0, 620, 1280, 100}}, {0, 0, 1280, 620}},
        {"bottom strip", {0, 0, 1280, 720}, {{0, 0, 1280, 100}}, {0, 100, 1280, 620}},
        // A banner narrower than the screen still takes its edge: the row below is bigger than the sides.
        {"centred top banner", {0, 0, 1280, 720}, {{320, 620, 640, 100}}, {0, 0, 1280, 620}},
        {"rectangle in the bottom-left corner, landscape", {0, 0, 1280, 720}, {{0, 0, 600, 500}}, {600, 0, 680, 720}},
        {"rectangle in the bottom-left corner, portrait", {0, 0, 600, 700}, {{0, 0, 500, 417}}, {0, 417, 600, 283}},
        {"top strip and corner rectangle", {0, 0, 1280, 720}, {{0, 620, 1280, 100}, {0, 0, 600, 500}}, {600, 0, 680, 620}},
        {"rectangle off screen", {0, 0, 1280, 720}, {{1400, 0, 100, 100}}, {0, 0, 1280, 720}},
        {"left and right edge bars", {0, 0, 1280, 720}, {{0, 0, 100, 720}, {1180, 0, 100, 720}}, {100, 0, 1080, 720}},
    };
    for (const Case& c : cases) {
        const UiRect r = CoveredAreas::free_rect_of(c.screen, c.covered);
        expect_rect(r, c.expected, c.name);
        // Sharing an edge must not count as meeting: the free rectangle under the top strip ends
        // at y 620, exactly where the strip begins.
        for (const UiRect& k : c.covered) EXPECT_FALSE(rects_meet(r, k)) << c.name;
    }
}

// Two sources of covered area are registered once and switched by strip_ and corner_, so a test
// changes what is covered by setting a flag. Both start off, which leaves the whole screen free.
class SafeAreaTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        set_screen(1280, 720);  // canvas scale 2/3
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [30, -30], "sizeDelta": [150, 150]}, {"type": "SafeArea"}]},
          {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "SafeArea", "padding": 15}]},
          {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [900, 900]}, {"type": "SafeArea", "shrinkToFit": true}],
           "children": [{"name": "Button", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "pivot": [0.5, 0], "sizeDelta": [300, 120]}]}]},
          {"name": "Low", "components": [{"type": "RectTransform", "sizeDelta": [900, 900], "anchoredPosition": [0, -100]},
             {"type": "SafeArea", "shrinkToFit": true}]},
          {"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 200]}, {"type": "SafeArea", "shrinkToFit": true, "minSize": [2400, 200]}]},
          {"name": "Plain", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "sizeDelta": [150, 150]}]}]}]})"));
        // The source is handed the screen size, so the strip stays at the top when the screen
        // changes: y is 620 on a height of 720 and 1180 on 1280. Returning nullopt means that
        // nothing is covered.
        covered().add_source([this](glm::vec2 screen) -> std::optional<CoveredAreas::Area> {
            if (!strip_) return std::nullopt;
            return CoveredAreas::Area{"strip", {0, screen.y - 100, screen.x, 100}, {0.5f, 1}};
        });
        covered().add_source([this](glm::vec2) -> std::optional<CoveredAreas::Area> {
            if (!corner_) return std::nullopt;
            return CoveredAreas::Area{"corner", {0, 0, 700, 500}, {0, 0}};
        });
    }
    CoveredAreas& covered() { return app().system<CoveredAreas>(); }
    // Lays out before reading, so a flag set just before shows in the result without stepping a
    // frame.
    UiRect rect_of(const std::string& path) {
        ui().layout();
        return comp<RectTransform>(path).screen_rect();
    }
    bool strip_ = false;
    bool corner_ = false;
};

// Units turn to pixels at 2/3: the pause button's 150 becomes 100 and its offset of 30 becomes 20.
// Under the strip, Low's centre sits 310 - 66.67 = 243.33 above the bottom, while half its height
// is 300, so it shrinks by 243.33 / 300 = 0.8111. Row needs at least 2400 units where 1280 px give
// 1920, so it shrinks by 1920 / 2400 = 0.8.
TEST_F(SafeAreaTest, ElementsLayOutInWhatTheCoversLeaveAndFollowThemBack) {
    expect_rect(rect_of("Canvas/Pause"), {20, 600, 100, 100}, "pause, nothing covered");
    expect_rect(rect_of("Canvas/Fill"), {10, 10, 1260, 700}, "fill with padding");
    expect_rect(rect_of("Canvas/Card"), {340, 60, 600, 600}, "card fits as it is");

    strip_ = true;
    expect_rect(rect_of("Canvas/Pause"), {20, 500, 100, 100}, "pause below the strip");
    expect_rect(rect_of("Canvas/Fill"), {10, 10, 1260, 600}, "fill below the strip");
    // 600 px of card in 620 px of height: still whole.
    expect_rect(rect_of("Canvas/Card"), {340, 10, 600, 600}, "card below the strip");
    expect_rect(rect_of("Canvas/Plain"), {0, 620, 100, 100}, "an element without SafeArea stays under the strip");

    // Shrunk about its pivot just enough that its offset does not carry it off the bottom.
    expect_rect(rect_of("Canvas/Low"), {640 - 600 * 0.8111f / 2, 0, 600 * 0.8111f, 600 * 0.8111f}, "offset card");
    // A row wider than the screen at its least keeps its shape and shrinks to the screen's width.
    expect_rect(rect_of("Canvas/Row"), {0, 620 - 200 * 0.8f * (2.0f / 3.0f), 1280, 200 * 0.8f * (2.0f / 3.0f)}, "row");

    // The piece right of the corner, 580 * 620, is larger than the one between corner and strip,
    // 1280 * 120. Width is the tighter limit for the 600 px card, and centring it in a height of
    // 620 puts its bottom at 20.
    corner_ = true;
    // Free: x 700..1280, y 0..620. The card shrinks to 580 px and its button with it.
    expect_rect(rect_of("Canvas/Card"), {700, 20, 580, 580}, "card on the free side, shrunk");
    const UiRect button = rect_of("Canvas/Card/Button");
    // The button's 300 units are 200 px at full size and shrink by the card's own factor, 580 /
    // 600.
    EXPECT_NEAR(button.width, 200.0f * 580.0f / 600.0f, 0.1f);
    for (const CoveredAreas::Area& a : covered().areas())
        for (const char* path : {"Canvas/Pause", "Canvas/Fill", "Canvas/Card", "Canvas/Card/Button"})
            EXPECT_FALSE(rects_meet(rect_of(path), a.rect)) << path << " meets " << a.name;

    // The card must return to its full 600 px, so shrinking may not build on an earlier shrunk
    // size.
    strip_ = corner_ = false;
    expect_rect(rect_of("Canvas/Card"), {340, 60, 600, 600}, "card back");
}

// Changes are noticed when a frame runs, not when a flag is set, so calls are counted around
// step().
TEST_F(SafeAreaTest, ListenersHearOfEachChangeOnceAtTheNextFrame) {
    int calls = 0;
    const int id = covered().add_listener([&calls] { ++calls; });
    // Lets any calls from starting up happen first; later checks compare with this count, not with
    // zero.
    step(2);
    const int settled = calls;
    strip_ = true;
    EXPECT_EQ(calls, settled) << "nothing until a frame starts";
    step();
    EXPECT_EQ(calls, settled + 1);
    step(3);
    EXPECT_EQ(calls, settled + 1) << "no change, no call";
    set_screen(720, 1280);
    step();
    EXPECT_EQ(calls, settled + 2) << "a new screen moves the strip";
    // The corner source returned nullopt, so it adds no entry and the strip is the sole area.
    ASSERT_EQ(covered().areas().size(), 1u);
    expect_rect(covered().areas()[0].rect, {0, 1180, 720, 100}, "strip on the new screen");
    expect_rect(covered().free_rect(), {0, 0, 720, 1180}, "free rect on the new screen");
    // Turning the strip off is a real change that would have raised the count, so an unchanged
    // count proves the removal. The listener also refers to the local calls, so it must go before
    // the test ends.
    covered().remove_listener(id);
    strip_ = false;
    step();
    EXPECT_EQ(calls, settled + 2);
}

}  // namespace
}  // namespace sy::test
