/*
 * Keeps the best time of each track in memory and in a JSON file, and turns times into clock
 * texts, result texts and medals. The first lookup reads the file; a new best updates the map and
 * writes the whole map out again. A write that fails is handed to PendingWrites, which calls the
 * same writer later. The state belongs to the current App. Reading is strict: one bad entry
 * refuses the whole file, which is then moved aside before anything new is written.
 */
#include "core/best_times.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "core/strict_fields.hpp"
#include "platform/device/device.hpp"
#include "platform/device/pending_writes.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/describe.hpp"

namespace sy {

namespace {

constexpr const char* kFormat = "BestTimes";
constexpr const char* kRetryKey = "BestTimes.json";

struct BestTimesState {
    bool loaded = false;
    bool refused = false;  // the file on disk was refused and is not ours to overwrite until kept aside
    std::map<std::string, float> times;
    std::set<int> warned;  // kinds of write failure reported in this run
};

BestTimesState& state() { return App::current().state<BestTimesState>(); }

// A track key the game writes: a driving mode's name, "/", a level from 1.
bool valid_key(const std::string& key) {
    // The slash and at most three digits may follow the mode, so levels run from 1 to 999:
    // "TIME_TRIAL/3" passes, "TIME_TRIAL/1000" does not. A leading zero is refused, so a level has
    // just one spelling.
    const size_t slash = key.find('/');
    if (slash == std::string::npos || slash + 1 >= key.size() || key.size() - slash > 4) return false;
    const std::string mode = key.substr(0, slash);
    const auto& names = EnumTraits<GameMode>::names;
    if (std::find(names.begin(), names.end(), mode) == names.end()) return false;
    if (key[slash + 1] == '0') return false;
    return std::all_of(key.begin() + static_cast<long>(slash) + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void load(App& app, BestTimesState& s) {
    // Set before reading, so a missing or refused file is not read again at each lookup.
    s.loaded = true;
    const std::string path = BestTimes::GetPath();
    remove_stale_temp(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string text;
    std::string error;
    // Read into a local map, so a refused file leaves the times in the state untouched.
    std::map<std::string, float> times;
    const bool ok = read_file_with(path, false, error, [&](const std::string& t, const std::string& label) {
        return BestTimes::ReadText(t, label, times, error);
    });
    if (ok) {
        s.times = std::move(times);
        return;
    }
    s.refused = true;
    app.log().warning("Best times file " + path + " refused (" + error +
                      "); the game goes on without best times and keeps the file aside at the next best time");
}

// Returns true only when the file was written. On failure the times stay in memory.
bool write_best_times(App& app) {
    BestTimesState& s = state();
    const std::string path = BestTimes::GetPath();
    if (s.refused) {
        // The refused file may be a newer version's or hand-made: it is kept, not written over.
        std::error_code ec;
        std::filesystem::rename(path, path + ".refused", ec);
        // A failed rename is no obstacle if the file has gone in the meantime. If it is still
        // there, the function returns before the write could replace it.
        if (!ec || !std::filesystem::exists(path, ec)) s.refused = false;
        if (s.refused) return false;
    }
    std::error_code why;
    if (write_file_atomic(path, BestTimes::WriteText(s.times), true, &why)) return true;
    // insert() reports true only for an error value not seen before, so repeated failures of one
    // kind are logged once.
    if (!app.device().report_folder_failure(why) && s.warned.insert(why.value()).second)
        app.log().warning("Could not write the best times file " + path + ": " + why.message() +
                          "; the last good file is kept and the game writes it again when it can");
    // The retry runs this whole function again and takes the times from the state at that moment,
    // so bests set while it waited are written as well.
    app.system<PendingWrites>().retry(kRetryKey, [&app] { return write_best_times(app); }, [&app] {
        app.log().log("Best times file written again --> " + BestTimes::GetPath());
    });
    return false;
}

}  // namespace

// Keys must keep the form valid_key() accepts, or the next load refuses the file.
std::string BestTimes::TrackKey(GameMode mode, int level) { return enum_name(mode) + "/" + std::to_string(level); }

std::string BestTimes::GetPath() {
    return (std::filesystem::path(App::current().device().persistent_data_path()) / "BestTimes.json").string();
}

std::optional<float> BestTimes::Best(GameMode mode, int level) {
    BestTimesState& s = state();
    if (!s.loaded) load(App::current(), s);
    auto it = s.times.find(TrackKey(mode, level));
    if (it == s.times.end()) return std::nullopt;
    return it->second;
}

BestTimes::Result BestTimes::Record(GameMode mode, int level, float seconds) {
    Result r;
    // Comes before any check or change because it also loads the file. Without it, the first new
    // best of a run would write a map holding only that one time.
    r.previous = Best(mode, level);
    // The same limits apply when the file is read, so an out-of-range time stored here would get
    // the whole file refused later.
    if (!std::isfinite(seconds) || seconds < kShortest || seconds > kLongest || level < 1) return r;
    // Kept to the hundredth the clock shows, so a run that shows the same time is not a new best.
    const float shown = std::round(seconds * 100.0f) / 100.0f;
    // With a best of 63.46, a run of 63.462 rounds to 63.46 and is not a new best.
    if (r.previous && shown >= *r.previous) return r;
    r.newBest = true;
    App& app = App::current();
    state().times[TrackKey(mode, level)] = shown;
    // This write carried the whole map, so a retry still waiting from an earlier failure has
    // nothing left to do.
    if (write_best_times(app))
        if (auto* pending = app.find_system<PendingWrites>(); pending && pending->waiting(kRetryKey)) {
            pending->cancel(kRetryKey);
            app.log().log("Best times file written again --> " + GetPath());
        }
    return r;
}

// Clears the loaded flag too, so the next lookup reads the file again.
void BestTimes::Forget() { state() = BestTimesState{}; }

std::string BestTimes::ClockText(float seconds) {
    // Held at 99:59.99: an hour and more is not a run anyone times, and the count must not overflow.
    const int hundredths = static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 5999.99f) * 100.0f));
    char buf[32];
    // Rounding to whole hundredths comes before the split, so seconds never show as 60: 59.996
    // gives 6000 and "01:00.00". Likewise 63.456 gives 6346, which splits into 1, 3 and 46,
    // "01:03.46".
    std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return buf;
}

std::string BestTimes::CardText(const Result& r, float seconds) {
    if (r.newBest || !r.previous) return "New best!";
    // Rounded as in Record(), so the gap agrees with the two times on show: 65.237 against a best
    // of 63.46 gives "+1.78 s".
    const float gap = std::max(0.0f, std::round(seconds * 100.0f) / 100.0f - *r.previous);
    char buf[96];
    std::snprintf(buf, sizeof buf, "+%.2f s behind your best %s", static_cast<double>(gap), ClockText(*r.previous).c_str());
    return buf;
}

BestTimes::Medal BestTimes::MedalFor(float best, float par) {
    // Written as a negation so that a NaN par, like a zero or negative one, gives no medal.
    if (!(par > 0.0f) || !std::isfinite(best)) return Medal::None;
    if (best <= par) return Medal::Gold;
    // The limits are tried from the strictest up. With a par of 60, a time of 65 is silver, 80 is
    // bronze and 90 gets nothing.
    if (best <= par * 1.15f) return Medal::Silver;
    if (best <= par * 1.35f) return Medal::Bronze;
    return Medal::None;
}

Color BestTimes::MedalColor(Medal m) {
    switch (m) {
        case Medal::Gold: return {1.0f, 0.83f, 0.23f};
        case Medal::Silver: return {0.81f, 0.83f, 0.85f};
        case Medal::Bronze: return {0.80f, 0.50f, 0.20f};
        case Medal::None: break;
    }
    return Color::clear();
}

bool BestTimes::ReadText(const std::string& text, const std::string& label, std::map<std::string, float>& out,
                         std::string& error) {
    return read_strictly(error, [&] {
        const nlohmann::json doc = parse_json_text(text, label);
        if (!doc.is_object()) throw FieldFault{label + ": not a best times file (no JSON object)"};
        FieldReader f(doc, label);
        if (!f.has("format") || !doc["format"].is_string() || doc["format"].get<std::string>() != kFormat)
            throw FieldFault{label + ": not a best times file (\"format\" is not \"" + kFormat + "\")"};
        f.text("format");
        // The range is far wider than the versions in use, so a file from a newer game reaches the
        // clearer message below.
        const int version = f.whole("version", 1, 1000000);
        if (version > kVersion)
            f.fail("version", "written by a newer version of the game (" + std::to_string(version) + ", this one reads " +
                                  std::to_string(kVersion) + ")");
        const nlohmann::json& list = f.raw("times");
        if (!list.is_object()) f.fail("times", "must be an object of track times");
        FieldReader times(list, label + ": times");
        std::map<std::string, float> read;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (!valid_key(it.key())) times.fail(it.key(), "not a track (a mode and a level, as \"TIME_TRIAL/3\")");
            read[it.key()] = times.number(it.key(), kShortest, kLongest);
        }
        f.check_unknown();
        // Handed over only after every check has passed; a refused text leaves the caller's map as
        // it was.
        out = std::move(read);
    });
}

std::string BestTimes::WriteText(const std::map<std::string, float>& times) {
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    // Made an object explicitly, because an empty map would otherwise be written as null, which
    // ReadText() refuses.
    nlohmann::ordered_json list = nlohmann::ordered_json::object();
    // Rounded again as a double: a float widened to double carries stray digits that would show up
    // in the file.
    for (const auto& [key, t] : times) list[key] = std::round(static_cast<double>(t) * 100.0) / 100.0;
    doc["times"] = list;
    return doc.dump(4) + "\n";
}

}  // namespace sy
