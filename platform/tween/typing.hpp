#pragma once
// Text that types itself out: how many characters a text shows, and the part of it that is visible after
// n characters. Characters are UTF-8 code points; with rich text on, tags such as <color=#ff0000>, <size=40>,
// <b>, <i>, <material>, <quad> and the closing tags take no time to type and always appear whole.
#include <string>
#include <string_view>
#include <vector>

namespace sy {

class TypedText {
public:
    explicit TypedText(std::string text, bool rich_text = true);

    const std::string& text() const { return text_; }
    // Characters that take time to type (tags excluded).
    int visible_count() const { return static_cast<int>(ends_.size()); }
    // The text after `n` characters: empty for 0, everything for visible_count(); tags that directly
    // follow the last shown character come with it, so a closing tag is never held back.
    std::string prefix(int n) const;

private:
    std::string text_;
    std::vector<size_t> ends_;  // byte offset after each visible character and the tags right after it
};

// Length of the rich-text tag that starts at text[at] (0 if none starts there).
size_t rich_text_tag_length(std::string_view text, size_t at);

}  // namespace sy
