/*
 * Holds the non-template side of reading described fields and converting operation arguments. JSON
 * of the wrong kind ends in a FieldError through type_error, whereas the argument converters don't
 * throw on a mismatched type but fall back to false, 0 or empty text. The quaternion codec reuses
 * the vector reader, and array colours reuse read_number.
 */
#include "platform/scene/describe.hpp"

#include "platform/scene/math.hpp"

namespace sy::detail {

[[noreturn]] void type_error(const char* expected, const json& got) {
    std::string shown = got.dump();
    // Keeps the quoted value to 40 characters at most: 37 from the dump plus three dots.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw FieldError(std::string("expected ") + expected + ", got " + shown);
}

float read_number(const json& j) {
    if (!j.is_number()) type_error("a number", j);
    return j.get<float>();
}

bool arg_bool(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
int arg_int(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
float arg_float(const Arg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
}
std::string arg_string(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

}  // namespace sy::detail

namespace sy {

void Codec<glm::quat>::read(glm::quat& f, const json& j, LoadContext& ctx) {
    glm::vec3 e;
    Codec<glm::vec3>::read(e, j, ctx);
    f = euler_to_quat(e);
}

void Codec<Color>::read(Color& f, const json& j, LoadContext&) {
    if (j.is_string()) {
        if (!parse_hex_color(j.get<std::string>(), f)) detail::type_error("a colour \"#rrggbb\"", j);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::type_error("a colour [r, g, b, a] or \"#rrggbb\"", j);
    f.r = detail::read_number(j[0]);
    f.g = detail::read_number(j[1]);
    f.b = detail::read_number(j[2]);
    // Three components mean opaque: [1, 0, 0] reads as red with alpha 1.
    f.a = j.size() == 4 ? detail::read_number(j[3]) : 1.0f;
}

}  // namespace sy
