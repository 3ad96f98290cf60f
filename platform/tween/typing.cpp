/*
 * Splits a text into typing steps once, in the constructor: each step is one UTF-8 character plus
 * the tags right behind it, kept as the byte offset where it ends. prefix() then only looks up an
 * offset and copies up to it, so growing the text never parses it again.
 */
#include "platform/tween/typing.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace sy {

namespace {

// The tags of the game's rich text; anything else between angle brackets is ordinary text.
constexpr std::array kTagNames{"b", "i", "color", "size", "material", "quad"};

size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;  // a stray continuation byte counts as one character rather than being lost
}

}  // namespace

size_t rich_text_tag_length(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '<') return 0;
    const size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    // A second '<' or a line break before the '>' makes this '<' plain text; in "a <b <i>" the
    // later one still gets its own check.
    if (inner.find('<') != std::string_view::npos || inner.find('\n') != std::string_view::npos) return 0;
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    size_t name_end = 0;
    while (name_end < inner.size() && inner[name_end] != '=' && inner[name_end] != ' ') ++name_end;
    std::string name(inner.substr(0, name_end));
    if (name.empty()) return 0;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool known = std::find(kTagNames.begin(), kTagNames.end(), name) != kTagNames.end();
    return known ? close - at + 1 : 0;
}

TypedText::TypedText(std::string text, bool rich_text) : text_(std::move(text)) {
    size_t i = 0;
    const auto skip_tags = [&] {
        if (!rich_text) return;
        while (size_t n = rich_text_tag_length(text_, i)) i += n;
    };
    skip_tags();  // leading tags belong to the first character
    while (i < text_.size()) {
        // A multi-byte character cut off at the end of the text would step past it, hence the min.
        i = std::min(text_.size(), i + utf8_length(static_cast<unsigned char>(text_[i])));
        skip_tags();
        // "<b>Hi</b>" gives the offsets 4 and 9, so prefix(1) is "<b>H".
        ends_.push_back(i);
    }
}

std::string TypedText::prefix(int n) const {
    if (n <= 0) return {};
    if (n >= visible_count()) return text_;
    return text_.substr(0, ends_[static_cast<size_t>(n) - 1]);
}

}  // namespace sy
