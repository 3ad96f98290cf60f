#pragma once
// Small value types shared by scene files, fields and operations.
#include <cstdint>
#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sy {

// The optional argument of an operation called by name (buttons, event lists, send-message, delayed calls).
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// Parses "#rrggbb" or "#rrggbbaa"; false on anything else.
bool parse_hex_color(const std::string& text, Color& out);

std::string arg_to_string(const Arg& a);

}  // namespace sy
