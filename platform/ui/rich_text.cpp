/*
 * Splits marked-up text into runs that each carry one colour, size, bold and italic setting. The
 * parser walks the text byte by byte and tries a tag at every '<'. A recognised tag ends the run
 * being collected and changes the style state, while an unrecognised one is copied out as ordinary
 * characters. Colours and sizes are kept on stacks and bold and italic as depth counters, so the
 * four kinds close independently of one another. Stripping the markup reuses the same parser, so
 * both agree on what counts as a tag.
 */
#include "platform/ui/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace sy {

bool named_color(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    // Keys must be lower case, because only the looked-up name is lowered before comparing.
    static constexpr Named table[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},           {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},         {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}},     {"lime", {0, 1, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},  {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"navy", {0, 0, 0.5f, 1}},       {"maroon", {0.5f, 0, 0, 1}},       {"olive", {0.5f, 0.5f, 0, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},    {"aqua", {0, 1, 1, 1}},            {"darkblue", {0, 0, 0.63f, 1}},
        {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    };
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const auto& n : table)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    // An unknown name leaves `out` untouched.
    return false;
}

namespace {

enum class TagKind { Color, Size, Bold, Italic };

// `color` and `size` carry a value only for an opening tag of that kind.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0;
};

// Reads a tag starting at text[pos] == '<'; returns its length, 0 when it is not a tag.
size_t read_tag(std::string_view text, size_t pos, Tag& tag) {
    // The first '>' ends the candidate. In "a < b <b>x" the first try sees " b <b", which is no
    // tag, so that '<' stays text and the later "<b>" is still found.
    const size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return 0;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    if (body.empty()) return 0;
    tag.closing = body.front() == '/';
    if (tag.closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (const size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    // A closing tag takes no value, so "</color=red>" stays text.
    if (tag.closing && !value.empty()) return 0;
    if (name == "b") {
        if (!value.empty()) return 0;
        tag.kind = TagKind::Bold;
    } else if (name == "i") {
        if (!value.empty()) return 0;
        tag.kind = TagKind::Italic;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!tag.closing) {
            if (value.empty()) return 0;
            if (value.front() == '#') {
                if (!parse_hex_color(std::string(value), tag.color)) return 0;
            } else if (!named_color(value, tag.color)) {
                return 0;
            }
        }
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            float v = 0;
#if defined(__cpp_lib_to_chars)
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            // The whole value must be consumed, so "12px" is refused instead of being read as 12.
            if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() || v <= 0) return 0;
#else
            // emscripten's C++ library (the browser build) reads no floating point with from_chars; the
            // game never changes the "C" locale, so strtof reads the same numbers.
            const std::string text(value);
            char* end = nullptr;
            v = std::strtof(text.c_str(), &end);
            // Unlike from_chars, strtof skips leading blanks and reads "0x10" as 16, so both forms
            // are turned away explicitly.
            if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
                text.find_first_of("xX") != std::string::npos ||
                end != text.c_str() + text.size() || !(v > 0)) return 0;
#endif
            tag.size = v;
        }
    } else {
        return 0;
    }
    return end - pos + 1;
}

}  // namespace

std::vector<TextRun> parse_rich_text(std::string_view text, const Color& base_color, float base_size, bool base_bold,
                                     bool rich) {
    std::vector<TextRun> runs;
    TextRun current{"", base_color, base_size, base_bold, false};
    if (!rich) {
        current.text = std::string(text);
        if (!current.text.empty()) runs.push_back(current);
        return runs;
    }
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    // Joins text to the previous run when the style is the same: "a<b></b>b" gives the single run
    // "ab".
    auto flush = [&] {
        if (current.text.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == current.color && last.size == current.size && last.bold == current.bold &&
                last.italic == current.italic) {
                last.text += current.text;
                current.text.clear();
                return;
            }
        }
        runs.push_back(current);
        current.text.clear();
    };
    // An inner value replaces the outer one until it closes: in
    // "<color=red>a<color=blue>b</color>c" the c is red again. A bold base stays bold whatever
    // tags close.
    auto restyle = [&] {
        current.color = colors.empty() ? base_color : colors.back();
        current.size = sizes.empty() ? base_size : sizes.back();
        current.bold = base_bold || bold > 0;
        current.italic = italic > 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Tag tag{};
            if (const size_t len = read_tag(text, i, tag)) {
                // Must come before the style changes, since the collected text belongs to the old
                // style.
                flush();
                switch (tag.kind) {
                case TagKind::Color:
                    if (tag.closing) {
                        if (!colors.empty()) colors.pop_back();
                    } else {
                        colors.push_back(tag.color);
                    }
                    break;
                case TagKind::Size:
                    if (tag.closing) {
                        if (!sizes.empty()) sizes.pop_back();
                    } else {
                        sizes.push_back(tag.size);
                    }
                    break;
                // Stopping at zero keeps a stray "</b>" from cancelling a later "<b>".
                case TagKind::Bold: bold = std::max(0, bold + (tag.closing ? -1 : 1)); break;
                case TagKind::Italic: italic = std::max(0, italic + (tag.closing ? -1 : 1)); break;
                }
                restyle();
                i += len;
                continue;
            }
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

// The style arguments are arbitrary, as only the text of the runs is kept.
std::string strip_rich_text(std::string_view text) {
    std::string out;
    for (const auto& r : parse_rich_text(text, Color::white(), 1.0f, false, true)) out += r.text;
    return out;
}

}  // namespace sy
