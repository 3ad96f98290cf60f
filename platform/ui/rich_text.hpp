#pragma once
// Rich-text markup of UI texts: <color=#rrggbb>, <color=#rrggbbaa>, <color=red> (named colours),
// <size=N>, <b>, <i> and their closing tags, nested. Anything that is not a well-formed tag stays text.
// Line breaks are "\n" in the text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/value.hpp"

namespace sy {

struct TextRun {
    std::string text;  // UTF-8, may hold "\n"
    Color color;
    float size = 0;    // font size
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of one style. With `rich` false the whole text is one run.
std::vector<TextRun> parse_rich_text(std::string_view text, const Color& base_color, float base_size, bool base_bold,
                                     bool rich = true);
// The text without its markup.
std::string strip_rich_text(std::string_view text);
// The colour names the markup knows ("red", "green", "white", ...); false when unknown.
bool named_color(std::string_view name, Color& out);

}  // namespace sy
