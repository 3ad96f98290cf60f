/*
 * Reads typed, range-checked values out of one JSON object and throws a FieldFault at the first
 * value that does not fit. The readers that take a key go through has(), which notes the key in
 * known_; check_unknown() then compares the object's own keys with that set, so it belongs after
 * the reads or after has() calls that announce the keys. The free functions at the end turn a path
 * into text, and text into the document a reader works on.
 */
#include "core/strict_fields.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sy {

using nlohmann::json;

// The reader keeps a reference to the JSON value, not a copy, so the document must outlive it.
FieldReader::FieldReader(const json& j, std::string where, std::string key_prefix)
    : j_(j), where_(std::move(where)), prefix_(std::move(key_prefix)) {
    if (!j_.is_object()) fail_element("expected an object, got " + shown(j_));
}

// With where "a.json: piece 4", prefix "solution[2]." and key "x", the text begins: a.json: piece
// 4: field "solution[2].x":
void FieldReader::fail(const std::string& key, const std::string& reason) const {
    throw FieldFault{where_ + ": field \"" + prefix_ + key + "\": " + reason};
}

void FieldReader::fail_element(const std::string& reason) const { throw FieldFault{where_ + ": " + reason}; }

bool FieldReader::has(const std::string& key) {
    known_.insert(key);
    return j_.contains(key);
}

float FieldReader::number(const std::string& key, float lo, float hi, std::optional<float> fallback) {
    if (!has(key)) {
        // The fallback is returned as given, without the range check.
        if (fallback) return *fallback;
        fail(key, "missing");
    }
    const json& v = j_.at(key);
    if (!v.is_number()) fail(key, "expected a number, got " + shown(v));
    const double x = v.get<double>();
    // Compared as the float it is read into: a bound such as 0.8f lies a little above 0.8, and a file that
    // says 0.8 means the bound itself.
    const float xf = static_cast<float>(x);
    // Written as a negated inside test so that a NaN, which fails every comparison, is refused
    // too.
    if (!(xf >= lo && xf <= hi)) fail(key, "must lie between " + shown(lo) + " and " + shown(hi) + ", got " + shown(v));
    return xf;
}

int FieldReader::whole_of(const json& v, const std::string& field, int lo, int hi) const {
    // Goes by how the number is written: 3.0 parses as a floating-point value and is refused,
    // though it is whole.
    if (!v.is_number_integer()) fail(field, "expected a whole number, got " + shown(v));
    // Compared before narrowing: a big positive number is unsigned and must not wrap into the range.
    bool inside = false;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        // The test of hi comes first because a negative hi cast to unsigned would become huge and
        // let everything through. Once u is at most hi, the signed cast for the lower bound cannot
        // overflow.
        inside = hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo;
    } else {
        const std::int64_t s = v.get<std::int64_t>();
        inside = s >= lo && s <= hi;
    }
    if (!inside) fail(field, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + shown(v));
    return static_cast<int>(v.get<std::int64_t>());
}

int FieldReader::whole(const std::string& key, int lo, int hi, std::optional<int> fallback) {
    if (!has(key)) {
        if (fallback) return *fallback;
        fail(key, "missing");
    }
    return whole_of(j_.at(key), key, lo, hi);
}

bool FieldReader::flag(const std::string& key, std::optional<bool> fallback) {
    if (!has(key)) {
        if (fallback) return *fallback;
        fail(key, "missing");
    }
    const json& v = j_.at(key);
    if (!v.is_boolean()) fail(key, "expected true or false, got " + shown(v));
    return v.get<bool>();
}

std::string FieldReader::text(const std::string& key, std::optional<std::string> fallback) {
    if (!has(key)) {
        if (fallback) return *fallback;
        fail(key, "missing");
    }
    const json& v = j_.at(key);
    if (!v.is_string()) fail(key, "expected a text, got " + shown(v));
    return v.get<std::string>();
}

glm::vec3 FieldReader::vec3_of(const json& v, const std::string& field, float limit) const {
    if (!v.is_array() || v.size() != 3) fail(field, "expected [x, y, z], got " + shown(v));
    glm::vec3 out{0.0f};
    for (int i = 0; i < 3; ++i) {
        const json& c = v[static_cast<size_t>(i)];
        if (!c.is_number()) fail(field, "expected [x, y, z], got " + shown(v));
        const double x = c.get<double>();
        // Compared as a double before narrowing, so a huge part is refused while its real value is
        // still known.
        if (!(std::abs(x) <= limit)) fail(field, "each part must lie between " + shown(-limit) + " and " + shown(limit) + ", got " + shown(v));
        out[i] = static_cast<float>(x);
    }
    return out;
}

glm::vec3 FieldReader::vec3(const std::string& key, float limit) {
    if (!has(key)) fail(key, "missing");
    return vec3_of(j_.at(key), key, limit);
}

// The reference points into the document and is good only as long as that is.
const json& FieldReader::list(const std::string& key) {
    if (!has(key)) fail(key, "missing");
    const json& v = j_.at(key);
    if (!v.is_array()) fail(key, "expected a list, got " + shown(v));
    return v;
}

const json& FieldReader::raw(const std::string& key) {
    if (!has(key)) fail(key, "missing");
    return j_.at(key);
}

// Covers the keys of this object only; a nested object needs the call on its own reader, each time
// before check_unknown().
void FieldReader::allow_comments() {
    for (const auto& [k, _] : j_.items())
        if (!k.empty() && k[0] == '_') known_.insert(k);
}

void FieldReader::check_unknown() const {
    for (const auto& [k, _] : j_.items())
        if (!known_.count(k)) fail(k, "unknown field");
}

std::string FieldReader::shown(const json& v) {
    std::string s = v.dump();
    // The limit counts bytes: a text of 61 is cut to 57 plus three dots, which makes 60.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::string FieldReader::shown(float x) {
    std::ostringstream s;
    // The stream's default of six significant digits shows 0.8f as 0.8 and 8.0f as 8, which keeps
    // range messages readable.
    s << x;
    return s.str();
}

std::string file_label(const std::string& path, bool with_folder) {
    const std::filesystem::path p(path);
    const std::string folder = p.parent_path().filename().string();
    // A bare "level_03.json" has no parent folder, so it stays as it is even when the folder is
    // asked for.
    if (!with_folder || folder.empty()) return p.filename().string();
    return folder + "/" + p.filename().string();
}

bool read_text_file(const std::string& path, const std::string& label, std::string& out, std::string& error) {
    // Binary mode keeps the bytes as they are in the file, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = label + ": cannot be read (" + path + ")";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

json parse_json_text(const std::string& text, const std::string& label) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too big to hold
        // Rethrown as a FieldFault because read_strictly() catches nothing else.
        throw FieldFault{label + ": not valid JSON: " + e.what()};
    }
}

}  // namespace sy
