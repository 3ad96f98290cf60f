#pragma once
// The key-value preferences store: int, float and text values by key, kept in "prefs.json" in the data
// folder. save() replaces the file through a temporary file, fsync and rename; a corrupt file reads as empty.
#include <map>
#include <string>
#include <variant>

namespace sy {

class Log;

class Prefs {
public:
    Prefs(std::string file_path, Log& log);

    int get_int(const std::string& key, int fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);
    bool has_key(const std::string& key) const;
    void delete_key(const std::string& key);
    void delete_all();
    // Writes the file; false (and a warning) if it could not be written.
    bool save();
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }

private:
    void load();
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> values_;
    std::string path_;
    Log& log_;
    bool dirty_ = false;
};

// Writes `text` to `path` whole: a temporary file beside it, fsync, rename, fsync of the folder.
bool write_file_atomic(const std::string& path, const std::string& text, bool sync = true);
bool read_file(const std::string& path, std::string& out);

}  // namespace sy
