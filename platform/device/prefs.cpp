/*
 * Keeps typed values in a map in memory and mirrors them to one JSON file, next to the small file
 * helpers this needs. The constructor reads the file; after that the getters and setters touch
 * only the map, and nothing reaches the disk until save(). save() renders the whole map and passes
 * it to write_file_atomic, which swaps the new file in by a rename. A failed save changes no value
 * and leaves the dirty flag set, so a later save writes the newest state.
 */
#include "platform/device/prefs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/device.hpp"
#include "platform/log/log.hpp"
#include "platform/web/browser_storage.hpp"

namespace sy {

// An empty file gives an empty `out` and true: inserting no characters marks `ss` as failed, not
// `in`.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool write_file_atomic(const std::string& path, const std::string& text, bool sync, std::error_code* error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    // `ec` is not examined: if the folder is really missing, the open below fails and its errno is
    // what the caller gets.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    // Keeps the first failure: cleaning up after it may set errno again.
    auto fail = [&](int err, int fd) {
        // -1 means that close has already been tried; a second close could hit a descriptor since
        // handed to another thread.
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        if (error) *error = std::error_code(err, std::generic_category());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        if (error) *error = std::error_code(err, std::generic_category());
        return false;  // nothing was created
    }
    size_t written = 0;
    // write may take less than it is offered: of 10000 bytes it may take 4096, and the next round
    // offers the remaining 5904.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // Interrupted by a signal before a byte was taken: the same piece is offered again.
            if (errno == EINTR) continue;
            return fail(errno, fd);
        }
        // No progress and no errno; without this the loop could spin forever.
        if (n == 0) return fail(EIO, fd);
        written += static_cast<size_t>(n);
    }
    // The contents must be on disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    if (sync && ::fsync(fd) != 0) return fail(errno, fd);
    // close can be the first to report a delayed write error, so it is checked while the old file
    // is still in place.
    if (::close(fd) != 0) return fail(errno, -1);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errno, -1);
    // Syncing the folder makes the rename itself last. A failure here is not reported, as the new
    // file already stands under its name.
    if (sync) {
        const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    browser_storage::persist_soon();  // in a browser, the file goes on to IndexedDB
    if (error) error->clear();
    return true;
}

void remove_stale_temp(const std::string& path) {
    std::error_code ec;
    const std::string tmp = path + ".tmp";
    if (std::filesystem::is_regular_file(tmp, ec)) std::filesystem::remove(tmp, ec);
}

// A bare file name has an empty parent, which stands for the current folder.
bool holding_folder_usable(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    return std::filesystem::is_directory(parent.empty() ? std::filesystem::path(".") : parent, ec) && !ec;
}

namespace {

// Expects an integer. Unsigned numbers are tested first, because 18446744073709551615 read as
// signed would wrap to -1 and pass the range check; 3000000000 gives nullopt.
std::optional<int> int_value(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto v = j.get<long long>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

Prefs::Prefs(std::string file_path, Log& log, Device* device) : path_(std::move(file_path)), log_(log), device_(device) { load(); }

// Fills values_ directly and not through the setters, so dirty_ stays false after loading.
void Prefs::load() {
    remove_stale_temp(path_);
    std::string text;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        // A file that cannot be looked at (a loop of links) is said once; a data folder that cannot be looked
        // into is the device's to report.
        if (ec && holding_folder_usable(path_))
            log_.warning("Preferences file " + path_ + " could not be read (" + ec.message() + "); starting with empty preferences");
        return;
    }
    if (!read_file(path_, text)) return;
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log_.warning("Preferences file " + path_ + " is unreadable; starting with empty preferences");
        return;
    }
    // Entries are judged one by one: from {"a": {"i": 3000000000}, "b": {"i": 7}} only b is kept,
    // and the next save() drops a from the file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        // Stored as {"i": 1} / {"f": 0.5} / {"s": "text"} so an int never comes back as a float.
        if (v.is_object() && v.size() == 1) {
            // A number that does not fit its type is as malformed as a wrong type: the key reads as absent.
            if (v.contains("i") && v["i"].is_number_integer()) {
                if (const auto i = int_value(v["i"])) values_[it.key()] = *i;
            } else if (v.contains("f") && v["f"].is_number()) {
                // A number beyond the range of float, such as 1e39, becomes infinite here and is
                // skipped.
                const float f = static_cast<float>(v["f"].get<double>());
                if (std::isfinite(f)) values_[it.key()] = f;
            }
            else if (v.contains("s") && v["s"].is_string()) values_[it.key()] = v["s"].get<std::string>();
        }
    }
}

// Types are not converted: a key stored by set_float gives the fallback here, although has_key()
// is true for it.
int Prefs::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Prefs::get_float(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Prefs::get_string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

// Replaces the type along with the value, so a later get_float of this key gives its fallback.
void Prefs::set_int(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}
void Prefs::set_float(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}
void Prefs::set_string(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}
bool Prefs::has_key(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::delete_key(const std::string& key) {
    values_.erase(key);
    dirty_ = true;
}
void Prefs::delete_all() {
    values_.clear();
    dirty_ = true;
}

// Writes every value whether or not dirty_ is set; callers that want to spare the disk ask dirty()
// first.
bool Prefs::save() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values_) {
        // The double braces build a one-member object such as {"i": 5}, the shape load() accepts.
        // A float that is not finite is dumped as null, so its key is absent after the next load.
        if (auto* i = std::get_if<int>(&v)) doc[k] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&v)) doc[k] = {{"f", *f}};
        else doc[k] = {{"s", std::get<std::string>(v)}};
    }
    std::error_code why;
    // A text that is not valid UTF-8 (bytes from a typed name, say) is stored with U+FFFD in its place.
    const std::string text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (!write_file_atomic(path_, text, true, &why)) {
        failed_ = true;
        // The device is asked first, and a failure it takes on is not entered in warned_.
        // Otherwise the errno decides: a second full disk in the same run stays quiet, even when a
        // save in between worked.
        if (!(device_ && device_->report_folder_failure(why)) && warned_.insert(why.value()).second)
            log_.warning("Could not write preferences file " + path_ + ": " + why.message() +
                         "; the file keeps its last values and is written again when possible");
        // Runs after failed_ is set, so the listener already sees last_save_failed() as true.
        if (on_failed_) on_failed_();
        return false;
    }
    dirty_ = false;
    failed_ = false;
    return true;
}

}  // namespace sy
