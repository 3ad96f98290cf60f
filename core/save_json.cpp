/*
 * Writes text as a quoted JSON string. append_json_string copies valid UTF-8 sequences whole, as
 * measured by utf8_sequence, and handles ASCII bytes one at a time, so the result is valid UTF-8
 * whatever bytes come in.
 */
#include "core/save_json.hpp"

namespace sy {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t utf8_sequence(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    // The lead byte gives the length, the smallest code point allowed for it and the top bits. For
    // C3 A9, n is 2 and cp goes from 3 to 0xE9.
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, cp = c & 0x1Fu;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, cp = c & 0x0Fu;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = c & 0x07u;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Rejects overlong forms, values past the Unicode range and surrogates: C0 80 gives 0, below
    // the minimum 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void append_json_string(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = utf8_sequence(text, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Moves on by one byte, so a valid sequence right after a bad byte is kept. A
                // cut-off E2 82 at the end gives two replacements.
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            // Other control characters need the four-digit form: 0x1F ends in the digits 1 and f.
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

}  // namespace sy
