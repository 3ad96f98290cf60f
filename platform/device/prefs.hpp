#pragma once
// The key-value preferences store: int, float and text values by key, kept in "prefs.json" in the data
// folder. save() replaces the file through a temporary file, fsync and rename; a corrupt file reads as empty.
// A save that fails (full disk, read-only folder) leaves the file as it was, warns once per kind of failure
// and tells the failure listener, which arranges another try.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <variant>

namespace sy {

class Device;
class Log;

class Prefs {
public:
    // With a device, a failure of the data folder itself (read-only, a loop of links) is the device's to
    // report, once for all the files in it.
    Prefs(std::string file_path, Log& log, Device* device = nullptr);

    int get_int(const std::string& key, int fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0.0f) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value);
    void set_float(const std::string& key, float value);
    void set_string(const std::string& key, const std::string& value);
    bool has_key(const std::string& key) const;
    void delete_key(const std::string& key);
    void delete_all();
    // Writes the file; false (and a warning, once per kind of failure) if it could not be written.
    bool save();
    bool dirty() const { return dirty_; }
    bool last_save_failed() const { return failed_; }
    const std::string& path() const { return path_; }
    // Called after every failed save.
    void set_failure_listener(std::function<void()> listener) { on_failed_ = std::move(listener); }

private:
    void load();
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> values_;
    std::string path_;
    Log& log_;
    Device* device_;
    bool dirty_ = false;
    bool failed_ = false;
    std::set<int> warned_;  // kinds of write failure already reported
    std::function<void()> on_failed_;
};

// Writes `text` to `path` whole: a temporary file beside it (`path` + ".tmp"), fsync, rename, fsync of the
// folder. On failure the file at `path` is untouched, the temporary file is removed, and `error` (when given)
// says why.
bool write_file_atomic(const std::string& path, const std::string& text, bool sync = true,
                       std::error_code* error = nullptr);
bool read_file(const std::string& path, std::string& out);
// Removes the temporary file a write cut off by a crash may have left beside `path`.
void remove_stale_temp(const std::string& path);
// Whether the folder that holds `path` is there as a folder and can be looked into (not a loop of links,
// not a file in its place). Never throws.
bool holding_folder_usable(const std::string& path);

}  // namespace sy
