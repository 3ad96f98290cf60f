/*
 * Converts names between UTF-8 and ICU strings, so that trimming, capitals and counting work on
 * whole characters instead of bytes.
 */
#include "menus/profile_text.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace sy {

namespace {
// Trimmed of every Unicode white space, no-break spaces included.
icu::UnicodeString trimmed(const std::string& utf8) {
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
    // a and b enclose the kept text and move by whole code points, so a surrogate pair is never
    // split. For "  Al " they go from 0 and 5 to 2 and 4; for blanks alone they meet and the
    // result is empty.
    int32_t a = 0, b = s.length();
    while (a < b && u_isUWhiteSpace(s.char32At(a))) a = s.moveIndex32(a, 1);
    while (b > a && u_isUWhiteSpace(s.char32At(s.moveIndex32(b, -1)))) b = s.moveIndex32(b, -1);
    return icu::UnicodeString(s, a, b - a);
}
}  // namespace

std::string trim_name(const std::string& utf8) {
    std::string out;
    trimmed(utf8).toUTF8String(out);
    return out;
}

std::string display_name(const std::string& utf8) {
    icu::UnicodeString s = trimmed(utf8);
    // The root locale keeps the capitals the same on every device: "i" becomes "I" even where the
    // device language is Turkish.
    s.toUpper(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

int character_count(const std::string& utf8) {
    return icu::UnicodeString::fromUTF8(utf8).countChar32();
}

}  // namespace sy
