/*
 * Converts between small values and text: hex strings into colours, operation arguments into
 * readable form.
 */
#include "platform/scene/value.hpp"

#include <cstdlib>

namespace sy {

bool parse_hex_color(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Two digits per channel: "#ff0000" takes three passes and keeps the preset alpha of 255,
    // giving (1, 0, 0, 1).
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const std::string byte = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        const long x = std::strtol(byte.c_str(), &end, 16);
        // strtol stops at the first character that is not a hex digit, as in "f?". out is still
        // untouched here.
        if (end != byte.c_str() + 2) return false;
        v[i] = static_cast<unsigned>(x);
    }
    out = Color(static_cast<float>(v[0]) / 255.0f, static_cast<float>(v[1]) / 255.0f,
                static_cast<float>(v[2]) / 255.0f, static_cast<float>(v[3]) / 255.0f);
    return true;
}

std::string arg_to_string(const Arg& a) {
    struct V {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(V{}, a);
}

}  // namespace sy
