#include "menus/profile_text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace sy {

std::string trim_name(const std::string& utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
    s.trim();
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string display_name(const std::string& utf8) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
    s.trim();
    s.toUpper(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

int character_count(const std::string& utf8) {
    return icu::UnicodeString::fromUTF8(utf8).countChar32();
}

}  // namespace sy
