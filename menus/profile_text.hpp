#pragma once
// The player's name as the menus show it: any Unicode text, trimmed of surrounding white space, and in
// capitals for display (ICU's case mapping, so "émile" reads "ÉMILE").
#include <string>

namespace sy {

std::string trim_name(const std::string& utf8);
std::string display_name(const std::string& utf8);
// Characters (code points) of a UTF-8 text.
int character_count(const std::string& utf8);

}  // namespace sy
