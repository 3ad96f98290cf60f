#pragma once
// Strict reading of the JSON objects in level and content files: each reader names the fields it knows,
// with their types and ranges, and the first fault ends the read with one line that names the file, the
// element, the field and the reason:
//
//   FieldReader f(piece, "level_03.json: piece 4");
//   const float r = f.number("radius", 8.0f, 12.0f);        // required
//   const int coins = f.whole("coins", 0, 40, 0);            // optional, 0 when absent
//   f.check_unknown();                                       // a key nobody read is a fault too
//   // throws FieldFault{"level_03.json: piece 4: field \"radius\": must lie between 8 and 12, got 3"}
//
// Whole numbers are checked before they are narrowed, so 4294967297 is refused instead of read as 1.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace sy {

struct FieldFault {
    std::string text;
};

class FieldReader {
public:
    // `where` names the file and the element; `key_prefix` goes before every field name ("solution[2].").
    // Throws when `j` is not an object.
    FieldReader(const nlohmann::json& j, std::string where, std::string key_prefix = {});

    [[noreturn]] void fail(const std::string& key, const std::string& reason) const;
    // A fault of the element as a whole.
    [[noreturn]] void fail_element(const std::string& reason) const;

    // Whether the key is there; the key counts as known either way.
    bool has(const std::string& key);
    float number(const std::string& key, float lo, float hi, std::optional<float> fallback = std::nullopt);
    int whole(const std::string& key, int lo, int hi, std::optional<int> fallback = std::nullopt);
    bool flag(const std::string& key, std::optional<bool> fallback = std::nullopt);
    std::string text(const std::string& key, std::optional<std::string> fallback = std::nullopt);
    // [x, y, z], each part finite and within `limit` of zero.
    glm::vec3 vec3(const std::string& key, float limit);
    // A list; its entries are read by the caller, with the checks below.
    const nlohmann::json& list(const std::string& key);
    // The same checks of a value the caller found itself (a list entry), named `field` in a fault.
    int whole_of(const nlohmann::json& v, const std::string& field, int lo, int hi) const;
    glm::vec3 vec3_of(const nlohmann::json& v, const std::string& field, float limit) const;
    // The value as it stands, for a caller that reads it itself (a required key).
    const nlohmann::json& raw(const std::string& key);
    // Keys that start with an underscore are comments.
    void allow_comments();
    void check_unknown() const;

    const std::string& where() const { return where_; }
    const std::string& key_prefix() const { return prefix_; }
    // A short form of a value for a message (long values are cut).
    static std::string shown(const nlohmann::json& v);
    static std::string shown(float x);

private:
    const nlohmann::json& j_;
    std::string where_;
    std::string prefix_;
    std::set<std::string> known_;
};

// The name a file goes by in messages: its own name, with its folder when `with_folder` is set
// ("megaramp/level_03.json"), so a player or tester can tell which of several level_03.json it was.
std::string file_label(const std::string& path, bool with_folder = false);
// Reads a whole file; false with "<label>: cannot be read (<path>)" in `error` when it cannot be opened.
bool read_text_file(const std::string& path, const std::string& label, std::string& out, std::string& error);
// Parses `text`; throws FieldFault "<label>: not valid JSON: ..." on a syntax error or a number too big to hold.
nlohmann::json parse_json_text(const std::string& text, const std::string& label);

// Runs a reader; false with its first fault in `error`.
template <class Read>
bool read_strictly(std::string& error, Read read) {
    try {
        read();
        return true;
    } catch (const FieldFault& f) {
        error = f.text;
        return false;
    }
}

// The file form of a reader's text form: reads `path` and hands its text and label to `read_text`.
template <class ReadText>
bool read_file_with(const std::string& path, bool with_folder, std::string& error, ReadText read_text) {
    const std::string label = file_label(path, with_folder);
    std::string text;
    if (!read_text_file(path, label, text, error)) return false;
    return read_text(text, label);
}

}  // namespace sy
