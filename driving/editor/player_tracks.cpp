/*
 * Stores each player-made track as a JSON file named track_N.json that carries a SHA-256 hash of
 * its own record. Save numbers a new track and writes it, and hands a copy to PendingWrites when
 * the write fails. LoadAll runs each candidate file through ReadText and renames the broken ones.
 * WriteText and ReadText must agree on fields, key order and number format, or good files will
 * fail the hash check.
 */
#include "driving/editor/player_tracks.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "core/strict_fields.hpp"
#include "driving/track/track_builder.hpp"
#include "platform/device/device.hpp"
#include "platform/device/pending_writes.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

constexpr const char* kFormat = "StuntyardTrack";

std::string sha256_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string; success gives 64 lowercase hex digits.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) out += kHex[digest[i] >> 4], out += kHex[digest[i] & 15];
    return out;
}

// The order of these assignments is part of the format: ordered_json keeps it, and the hash is
// taken over the dumped text.
ojson record_of(const PlayerTrack& t, const ojson& level) {
    ojson r = ojson::object();
    r["format"] = kFormat;
    r["version"] = PlayerTracks::kVersion;
    r["id"] = t.id;
    r["name"] = t.name;
    r["finishable"] = t.finishable;
    // Rounding after widening keeps float noise out of the file: 12.3f would otherwise be written
    // as 12.300000190734863.
    r["par"] = std::round(static_cast<double>(t.par) * 100.0) / 100.0;
    r["level"] = level;
    return r;
}

// The id in a file name "track_N.json", or 0.
int id_of_file(const std::string& name) {
    // 12 is the shortest valid length: 6 for "track_", one digit and 5 for ".json".
    if (name.rfind("track_", 0) != 0 || name.size() < 12 || name.substr(name.size() - 5) != ".json") return 0;
    // "track_42.json" has 13 characters, so 2 are taken from position 6, giving "42".
    const std::string digits = name.substr(6, name.size() - 11);
    // At most six digits keeps stoi in range and matches the largest id ReadText accepts, 999999.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(digits);
}

}  // namespace

std::string PlayerTracks::Folder() const { return (fs::path(app_.device().persistent_data_path()) / "tracks").string(); }

std::string PlayerTracks::PathOf(int id) const { return (fs::path(Folder()) / ("track_" + std::to_string(id) + ".json")).string(); }

std::string PlayerTracks::WriteText(const PlayerTrack& t) {
    // Parsed so that the level is stored as an object and not as a quoted string; text that is not
    // JSON makes parse throw.
    ojson level = ojson::parse(t.level);
    ojson r = record_of(t, level);
    // Hashes the compact dump before the hash field exists. The file itself is indented, which
    // does no harm because ReadText dumps it compactly again before comparing.
    r["hash"] = sha256_hex(r.dump());
    return r.dump(1) + "\n";
}

bool PlayerTracks::ReadText(const std::string& text, const std::string& label, PlayerTrack& out, std::string& error, bool* newer) {
    if (newer) *newer = false;
    return read_strictly(error, [&] {
        const nlohmann::json root = parse_json_text(text, label);
        if (!root.is_object()) throw FieldFault{label + ": expected an object"};
        FieldReader f(root, label);
        if (f.text("format") != kFormat) f.fail("format", "not a track file");
        const int version = f.whole("version", 1, 1000000);
        // Checked before the remaining fields, since a newer format may have changed them; the
        // flag lets LoadAll tell such a file from a broken one.
        if (version > kVersion) {
            if (newer) *newer = true;
            f.fail("version", "written by a newer version of the game (" + std::to_string(version) + ")");
        }
        PlayerTrack t;
        t.id = f.whole("id", 1, 999999);
        t.name = f.text("name");
        if (t.name.size() > 64) f.fail("name", "longer than 64 bytes");
        t.finishable = f.flag("finishable");
        t.par = f.number("par", 0.0f, 3600.0f);
        if (!f.has("level") || !root.at("level").is_object()) f.fail("level", "expected an object");
        const std::string hash = f.text("hash");
        f.check_unknown();
        // The hash covers the record as written before the hash was added: the same keys in the same order.
        const ojson ordered = ojson::parse(text);
        // root cannot be used for this: nlohmann::json sorts its keys, so its dump would differ
        // from the text WriteText hashed.
        ojson without = ordered;
        without.erase("hash");
        if (sha256_hex(without.dump()) != hash) f.fail("hash", "does not match the track (the file was changed)");
        t.level = ordered.at("level").dump();
        // A trial build whose result is dropped: a level that cannot be built is refused here,
        // even when its hash matches.
        TrackBuild build;
        std::string why;
        if (!build_track_text(t.level, label + ": level", build, why)) throw FieldFault{why};
        // Assigned last, so a failed read leaves the caller's track untouched.
        out = std::move(t);
    });
}

std::vector<PlayerTrack> PlayerTracks::LoadAll() {
    std::vector<PlayerTrack> tracks;
    std::error_code ec;
    const fs::path folder = Folder();
    if (!fs::is_directory(folder, ec)) return tracks;
    // Keyed by number, so tracks come back in ascending id whatever order the directory gives.
    std::map<int, fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const int id = id_of_file(name); id > 0 && it->is_regular_file(ec)) files[id] = it->path();
        if (files.size() >= static_cast<size_t>(kMaxTracks)) break;
    }
    for (const auto& [id, path] : files) {
        remove_stale_temp(path.string());
        std::string text, error;
        PlayerTrack t;
        bool newer = false;
        const std::string label = "tracks/" + path.filename().string();
        // Only a file that can be read, passes ReadText and holds the id in its name is kept. For
        // example, track_3.json with id 5 inside gets an error and is set aside.
        if (!read_file(path.string(), text)) error = label + ": cannot be read";
        else if (ReadText(text, label, t, error, &newer) && t.id != id) error = label + ": field \"id\": " + std::to_string(t.id) + " is not the file's number";
        else if (error.empty()) {
            tracks.push_back(std::move(t));
            continue;
        }
        // Stays under its own name, so the newer game can still load it.
        if (newer) {
            app_.log().warning("Player track " + label + " left as it is: " + error);
            continue;
        }
        // Set aside, never over an earlier broken file: the player's data is not thrown away.
        fs::path aside = path.string() + ".broken";
        // If ".broken" is taken, ".broken2" is tried, then ".broken3" and so on.
        for (int k = 2; fs::exists(aside, ec) && k < 100; ++k) aside = path.string() + ".broken" + std::to_string(k);
        fs::rename(path, aside, ec);
        app_.log().warning("Player track " + label + " is broken (" + error + "); set aside as " + aside.filename().string() +
                           (ec ? " failed: " + ec.message() : std::string()));
    }
    return tracks;
}

bool PlayerTracks::write(const PlayerTrack& t) {
    std::error_code ec, why;
    // The result is not tested: if the folder is missing, the write below fails and reports why.
    fs::create_directories(Folder(), ec);
    if (write_file_atomic(PathOf(t.id), WriteText(t), true, &why)) return true;
    if (!app_.device().report_folder_failure(why))
        app_.log().warning("Could not write the player track " + PathOf(t.id) + ": " + why.message() +
                           "; the last good file is kept and the game writes it again when it can");
    return false;
}

// A new track's number is written back into t, so saving it again replaces the same file.
bool PlayerTracks::Save(PlayerTrack& t) {
    if (t.id <= 0) {
        int next = 1;
        std::error_code ec;
        // Takes one more than the highest number found: track_2.json and track_5.json.broken give
        // 6. With no folder yet, the loop does not run and the number is 1.
        for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Broken files set aside keep their number taken.
            if (const size_t b = name.find(".broken"); b != std::string::npos) name.resize(b);
            next = std::max(next, id_of_file(name) + 1);
        }
        t.id = next;
    }
    const std::string key = "track " + std::to_string(t.id);
    if (write(t)) {
        // A waiting retry holds an older copy, which would later overwrite the track just written.
        if (auto* pending = app_.find_system<PendingWrites>(); pending && pending->waiting(key)) pending->cancel(key);
        return true;
    }
    App& app = app_;
    // The retry runs after Save has returned, so it owns a copy of the track and makes its own
    // PlayerTracks; app is held by reference and must still exist then.
    const PlayerTrack copy = t;
    const std::string path = PathOf(t.id);
    app.system<PendingWrites>().retry(key, [&app, copy] { return PlayerTracks(app).write(copy); },
                                      [&app, path] { app.log().log("Player track written again --> " + path); });
    return false;
}

bool PlayerTracks::Delete(int id) {
    std::error_code ec;
    // Cancelled before the removal, or a waiting retry could bring the deleted file back.
    if (auto* pending = app_.find_system<PendingWrites>()) pending->cancel("track " + std::to_string(id));
    // False also when there was no such file.
    return fs::remove(PathOf(id), ec) && !ec;
}

}  // namespace sy
