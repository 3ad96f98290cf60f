#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tweens.hpp"
#include "platform/tween/typing.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// True when `shown` cuts none of the tags of `full` in half.
bool splits_no_tag(const std::string& full, const std::string& shown) {
    for (size_t i = 0; i < shown.size(); ++i) {
        const size_t n = rich_text_tag_length(full, i);
        if (n == 0) continue;
        if (i + n > shown.size()) return false;
        i += n - 1;
    }
    return true;
}

// True when `shown` does not end inside a multi-byte character.
bool whole_utf8(const std::string& shown) {
    if (shown.empty()) return true;
    size_t i = shown.size();
    size_t back = 0;
    while (i > 0 && (static_cast<unsigned char>(shown[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++back;
    }
    if (i == 0) return back == 0;
    const auto lead = static_cast<unsigned char>(shown[i - 1]);
    const size_t need = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    return back == need;
}

struct TypingCase {
    std::string text;
    int visible;  // characters that take time to type
};

class Typing : public test::AppTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, RevealsEveryCharacterAndNeverSplitsATag) {
    const auto& [text, visible] = GetParam();
    EXPECT_EQ(TypedText(text).visible_count(), visible);

    std::vector<std::string> seen;
    auto& tweens = app().system<Tweens>();
    bool completed = false;
    // Linear, and slow enough for one character per frame or less.
    tweens.type_text([&seen](const std::string& s) { seen.push_back(s); }, text, static_cast<float>(visible + 2) / 30.0f)
        .set_ease(Ease::Linear)
        .on_complete([&completed] { completed = true; });
    step(2 * visible + 10);

    ASSERT_TRUE(completed);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), text);
    std::string last;
    int revealed = 0;
    for (const auto& s : seen) {
        EXPECT_EQ(text.compare(0, s.size(), s), 0) << "not a prefix: " << s;
        EXPECT_TRUE(splits_no_tag(text, s)) << "split tag: " << s;
        EXPECT_TRUE(whole_utf8(s)) << "split character: " << s;
        EXPECT_GE(s.size(), last.size());
        if (s != last) ++revealed;
        last = s;
    }
    // Slow typing shows every step from the first character to the whole text.
    EXPECT_GE(revealed, visible);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Typing,
    ::testing::Values(TypingCase{"Monster Truck", 13}, TypingCase{"<color=#ff0000>Red</color> car", 7},
                      TypingCase{"<size=40><b>BIG</b></size>", 3}, TypingCase{"a<b>b</b>c<i>d</i>", 4},
                      TypingCase{"Tip: <color=#ffcc00>hold</color> to <b>drive</b>!", 19},
                      TypingCase{"1 < 2 > 0", 9},        // not tags: typed like any text
                      TypingCase{"<unknown>x", 10},      // not a tag the renderer knows
                      TypingCase{"<color=red", 10},      // never closed
                      TypingCase{"Über Straße", 11}));   // several bytes per character

TEST(TypedText, PrefixCarriesTheTagsThatFollowTheLastCharacter) {
    const TypedText t("<b>Hi</b> there");
    EXPECT_EQ(t.prefix(0), "");
    EXPECT_EQ(t.prefix(1), "<b>H");
    EXPECT_EQ(t.prefix(2), "<b>Hi</b>");
    EXPECT_EQ(t.prefix(3), "<b>Hi</b> ");
    EXPECT_EQ(t.prefix(99), "<b>Hi</b> there");
    // With rich text off the brackets are characters like any other.
    EXPECT_EQ(TypedText("<b>Hi</b>", false).visible_count(), 9);
    EXPECT_EQ(TypedText("<b>Hi</b>", false).prefix(2), "<b");
}

}  // namespace
}  // namespace sy
