/*
 * Checks how rich-text markup is split into styled runs and how a Text component fits itself into
 * its rectangle. The table tests feed the same markup to parse_rich_text and strip_rich_text and
 * hold both to the same visible text. The layout tests load a one-label canvas, call
 * build_draw_list, and only then read the measured size, font size or logged warnings.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.hpp"
#include "platform/ui/text.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// One table row. first_color is compared only when parsing gives at least one run, so the colour
// in the empty-string row has no effect.
struct RichCase {
    const char* markup;
    const char* shown;   // the text without markup
    size_t runs;
    Color first_color;   // colour of the first run
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, TagsBecomeStyleAndNeverShowAsText) {
    const RichCase& c = GetParam();
    const auto runs = parse_rich_text(c.markup, Color::white(), 40, false);
    std::string shown;
    for (const auto& r : runs) shown += r.text;
    EXPECT_EQ(shown, c.shown) << c.markup;
    EXPECT_EQ(strip_rich_text(c.markup), c.shown);
    EXPECT_EQ(runs.size(), c.runs) << c.markup;
    if (!runs.empty()) {
        EXPECT_EQ(runs.front().color, c.first_color) << c.markup;
    }
}

constexpr Color kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

// A new run starts where the style changes. The WATCH row has 3 runs: the white text before the
// red digit, the digit, and the white rest. In the size=abc row the opening tag is not valid and
// stays as text, while its closing tag matches nothing and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTable,
    ::testing::Values(RichCase{"plain", "plain", 1, kWhite},
                      RichCase{"WATCH <color=red>3</color> VIDEOS\nTO UNLOCK", "WATCH 3 VIDEOS\nTO UNLOCK", 3, kWhite},
                      RichCase{"<color=#ff0000>A</color>B", "AB", 2, kRed},
                      RichCase{"<color=#FF0000FF>A", "A", 1, kRed},
                      RichCase{"<b>Bold</b> <size=20>small</size>", "Bold small", 3, kWhite},
                      RichCase{"<color=red><b>x</b></color>", "x", 1, kRed},
                      // Not tags: stay as written.
                      RichCase{"a < b > c", "a < b > c", 1, kWhite},
                      RichCase{"<color=nosuch>x", "<color=nosuch>x", 1, kWhite},
                      RichCase{"<size=abc>x</size>", "<size=abc>x", 1, kWhite},
                      RichCase{"unclosed <b", "unclosed <b", 1, kWhite},
                      // A stray closing tag is dropped.
                      RichCase{"x</color>y", "xy", 1, kWhite},
                      RichCase{"", "", 0, kWhite}));

// Each closing tag must bring back the style around it, not the base style: red, green, red again,
// then white. Size works the same way, going from 60 back to the base of 30.
TEST(RichText, NestedStylesUnwindInOrder) {
    const auto runs = parse_rich_text("<color=red>r<color=#00ff00>g</color>r</color>w", Color::white(), 30, false);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[3].color, Color::white());
    const auto sized = parse_rich_text("<size=60>big</size>base", Color::white(), 30, false);
    ASSERT_EQ(sized.size(), 2u);
    EXPECT_EQ(sized[0].size, 60);
    EXPECT_EQ(sized[1].size, 30);
    const auto plain = parse_rich_text("<b>x</b>", Color::white(), 30, false, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>") << "markup off shows the tags";
}

class TextLayoutTest : public UiTest {
protected:
    // Splices the caller's JSON fields into a Text inside a 400 by 100 rectangle. It uses
    // EXPECT_TRUE because the ASSERT macros need a function that returns void.
    Text& make_text(const std::string& fields) {
        set_screen(1920, 1080);
        EXPECT_TRUE(load_scene_json(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "T", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Text", )" +
                                    fields + "}]}]}]}"));
        step();
        return comp<Text>("C/T");
    }
};

// Wrapping is off, so only a smaller font can bring the text inside the width. Changing the text
// to "Hi" shows that the size is worked out afresh and does not stay at the shrunken value.
TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    Text& t = make_text(R"("text": "A rather long label that cannot fit", "bestFit": true, "minSize": 10, "maxSize": 80, "wrap": false)");
    ui().build_draw_list();
    EXPECT_LT(t.shown_font_size(), 80);
    EXPECT_GE(t.shown_font_size(), 10);
    EXPECT_LE(t.preferred_width(), 400.5f);
    EXPECT_LE(t.preferred_height(), 100.5f);
    t.text = "Hi";
    ui().build_draw_list();
    EXPECT_EQ(t.shown_font_size(), 80) << "a short text keeps the largest size that fits";
}

TEST_F(TextLayoutTest, LongTextWrapsIntoLines) {
    Text& t = make_text(R"("text": "one two three four five six seven eight", "fontSize": 40)");
    ui().build_draw_list();
    EXPECT_LE(t.preferred_width(), 400.5f);
    // 80 is twice the font size of 40, more than a single line should take.
    EXPECT_GT(t.preferred_height(), 80) << "more than one line";
    EXPECT_EQ(t.shown_text(), "one two three four five six seven eight");
}

TEST_F(TextLayoutTest, MissingFontWarnsOnceAndDrawsBoxes) {
    Text& t = make_text(R"("text": "abc", "font": "NoSuchFont")");
    const int quads = ui().build_draw_list();
    ui().build_draw_list();
    EXPECT_EQ(quads, 3) << "one box per letter";
    EXPECT_EQ(log().count("Font \"NoSuchFont\" not found"), 1);
    t.font = "../../etc/passwd";
    ui().build_draw_list();
    // The total of 2 is one warning for NoSuchFont, not repeated by the second build, plus one for
    // the path.
    EXPECT_EQ(log().count_level(LogLevel::Warning), 2) << "a path is not a font name";
}

}  // namespace
}  // namespace sy::test
