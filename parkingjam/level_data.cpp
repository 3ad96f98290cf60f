/*
 * Turns the JSON text of a level record into a LevelData, or into a one-line error naming the
 * first fault. ReadLevelData loads the file and hands its text to ParseLevelData, which parses the
 * JSON and lets parse() check the fields in a fixed order. The small readers throw Fault at the
 * first bad value and ParseLevelData turns it into the message, so callers never get a half-filled
 * record. Its second try catches Fault alone, so a value's JSON type must be tested before get<>()
 * is called on it.
 */
#include "parkingjam/level_data.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sy {

namespace {
using json = nlohmann::json;

// Keeps the field path apart from the reason, so an outer level can put its own path in front
// before passing the fault on, as the waypoint loop in parse() does.
struct Fault : std::runtime_error {
    Fault(std::string f, std::string why) : std::runtime_error(why), field(std::move(f)) {}
    std::string field;
};

// Returns a reference into j, so j has to outlive it. A missing key is a Fault rather than a
// default, which makes each field read through here mandatory.
const json& need(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw Fault(key, "is missing");
    return *it;
}

bool read_bool(const json& j, const char* key) {
    const json& v = need(j, key);
    if (!v.is_boolean()) throw Fault(key, "must be true or false");
    return v.get<bool>();
}
// The JSON library stores a number written with a decimal point as floating point, so 3.0 is
// refused just like 3.5.
int read_int(const json& j, const char* key) {
    const json& v = need(j, key);
    if (!v.is_number_integer()) throw Fault(key, "must be a whole number");
    return v.get<int>();
}
// The caller passes the field name so that list entries can be named by position. The length is
// tested first, so the loop can index 0 to 2.
glm::vec3 to_vec3(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 3) throw Fault(field, "must be [x, y, z]");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        const json& c = v[static_cast<size_t>(i)];
        if (!c.is_number()) throw Fault(field, "must be [x, y, z]");
        out[i] = c.get<float>();
    }
    return out;
}
glm::vec3 read_vec3(const json& j, const char* key) { return to_vec3(need(j, key), key); }
std::vector<glm::vec3> read_vec3s(const json& j, const std::string& key, const json* holder = nullptr) {
    const json& src = holder ? *holder : j;
    auto it = src.find(key);
    if (it == src.end()) throw Fault(key, "is missing");
    if (!it->is_array()) throw Fault(key, "must be a list of [x, y, z]");
    std::vector<glm::vec3> out;
    // Each entry gets its own path: if the third entry of vehiclePOSArr has two numbers, the
    // message reads "vehiclePOSArr[2] must be [x, y, z]".
    for (size_t i = 0; i < it->size(); ++i) out.push_back(to_vec3((*it)[i], key + "[" + std::to_string(i) + "]"));
    return out;
}
// Valid indices run from 0 to limit - 1. With 12 vehicle templates 11 passes, while 12 fails with
// "is 12, outside the 12 vehicle templates"; with a limit of 0 only an empty list passes.
std::vector<int> read_indices(const json& j, const char* key, int limit, const char* what) {
    const json& v = need(j, key);
    if (!v.is_array()) throw Fault(key, "must be a list of whole numbers");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!v[i].is_number_integer()) throw Fault(at, "must be a whole number");
        const int n = v[i].get<int>();
        if (n < 0 || n >= limit)
            throw Fault(at, "is " + std::to_string(n) + ", outside the " + std::to_string(limit) + " " + what + " templates");
        out.push_back(n);
    }
    return out;
}
// Parallel lists are joined by position, entry i of each describing the same object, so their
// lengths must agree. With 5 entries in vehiclePrefabIndexArr and 4 in vehiclePOSArr the fault
// falls on vehiclePOSArr: "has 4 entries but vehiclePrefabIndexArr has 5".
void same_length(size_t n, size_t m, const char* first, const char* other) {
    if (n != m)
        throw Fault(other, "has " + std::to_string(m) + " entries but " + first + " has " + std::to_string(n));
}

// The object test comes before the key lookups, and the vehicle list is read before solution,
// whose indices are checked against its length.
LevelData parse(const json& j, const LevelTemplateCounts& counts) {
    if (!j.is_object()) throw Fault("(record)", "must be a JSON object");
    static const char* known[] = {"dataAlreadyStored", "gridSize", "envPatchIndex", "envNum", "hasCharactersInIt",
                                  "isCarOutLevel", "isBossLevel", "totalMoves", "CameraPosition", "CameraRotation",
                                  "vehiclePrefabIndexArr", "vehiclePOSArr", "vehicleROTArr", "hurdlePrefabIndexArr",
                                  "hurdlePOSArr", "hurdleROTArr", "hurdleSCLArr", "characterPrefabIndexArr",
                                  "characterPOSArr", "characterROTArr", "characterWPArr", "solution"};
    // An unlisted key is a fault, so a misspelt optional field is reported instead of being
    // silently skipped. A new field needs an entry in known as well as a read below.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;  // comments
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw Fault(it.key(), "is not a field of a level record");
    }
    LevelData r;
    r.dataAlreadyStored = read_bool(j, "dataAlreadyStored");
    if (j.contains("gridSize")) {
        if (!j["gridSize"].is_string()) throw Fault("gridSize", "must be a text");
        r.gridSize = j["gridSize"].get<std::string>();
    }
    r.envPatchIndex = read_int(j, "envPatchIndex");
    if (r.envPatchIndex < 0 || r.envPatchIndex >= counts.patches)
        throw Fault("envPatchIndex", "is " + std::to_string(r.envPatchIndex) + ", outside the " +
                                         std::to_string(counts.patches) + " lot templates");
    r.envNum = read_int(j, "envNum");
    if (r.envNum < 0 || r.envNum > 2) throw Fault("envNum", "must be 0, 1 or 2");
    r.hasCharactersInIt = read_bool(j, "hasCharactersInIt");
    r.isCarOutLevel = read_bool(j, "isCarOutLevel");
    r.isBossLevel = read_bool(j, "isBossLevel");
    r.totalMoves = read_int(j, "totalMoves");
    r.CameraPosition = read_vec3(j, "CameraPosition");
    r.CameraRotation = read_vec3(j, "CameraRotation");

    r.vehiclePrefabIndexArr = read_indices(j, "vehiclePrefabIndexArr", counts.vehicles, "vehicle");
    r.vehiclePOSArr = read_vec3s(j, "vehiclePOSArr");
    r.vehicleROTArr = read_vec3s(j, "vehicleROTArr");
    same_length(r.vehiclePrefabIndexArr.size(), r.vehiclePOSArr.size(), "vehiclePrefabIndexArr", "vehiclePOSArr");
    same_length(r.vehiclePrefabIndexArr.size(), r.vehicleROTArr.size(), "vehiclePrefabIndexArr", "vehicleROTArr");
    // Three empty lists would pass the length checks above, so this needs its own test; the
    // obstacle and pedestrian lists may be empty.
    if (r.vehiclePrefabIndexArr.empty()) throw Fault("vehiclePrefabIndexArr", "lists no vehicle");

    r.hurdlePrefabIndexArr = read_indices(j, "hurdlePrefabIndexArr", counts.hurdles, "obstacle");
    r.hurdlePOSArr = read_vec3s(j, "hurdlePOSArr");
    r.hurdleROTArr = read_vec3s(j, "hurdleROTArr");
    r.hurdleSCLArr = read_vec3s(j, "hurdleSCLArr");
    same_length(r.hurdlePrefabIndexArr.size(), r.hurdlePOSArr.size(), "hurdlePrefabIndexArr", "hurdlePOSArr");
    same_length(r.hurdlePrefabIndexArr.size(), r.hurdleROTArr.size(), "hurdlePrefabIndexArr", "hurdleROTArr");
    same_length(r.hurdlePrefabIndexArr.size(), r.hurdleSCLArr.size(), "hurdlePrefabIndexArr", "hurdleSCLArr");

    r.characterPrefabIndexArr = read_indices(j, "characterPrefabIndexArr", counts.characters, "pedestrian");
    r.characterPOSArr = read_vec3s(j, "characterPOSArr");
    r.characterROTArr = read_vec3s(j, "characterROTArr");
    same_length(r.characterPrefabIndexArr.size(), r.characterPOSArr.size(), "characterPrefabIndexArr", "characterPOSArr");
    same_length(r.characterPrefabIndexArr.size(), r.characterROTArr.size(), "characterPrefabIndexArr", "characterROTArr");
    const json& wps = need(j, "characterWPArr");
    if (!wps.is_array()) throw Fault("characterWPArr", "must be a list");
    same_length(r.characterPrefabIndexArr.size(), wps.size(), "characterPrefabIndexArr", "characterWPArr");
    for (size_t i = 0; i < wps.size(); ++i) {
        const std::string at = "characterWPArr[" + std::to_string(i) + "]";
        const json& w = wps[i];
        if (!w.is_object()) throw Fault(at, "must be an object");
        WaypointInfo info;
        auto count = w.find("waypointsCount");
        if (count == w.end() || !count->is_number_integer() || count->get<int>() < 0)
            throw Fault(at + ".waypointsCount", "must be a whole number of 0 or more");
        info.waypointsCount = count->get<int>();
        // read_vec3s knows only the local key, so its fault is thrown again with the path in
        // front: waypointROTArr[1] of the first pedestrian becomes
        // characterWPArr[0].waypointROTArr[1].
        try {
            info.waypointPOSArr = read_vec3s(w, "waypointPOSArr");
            info.waypointROTArr = read_vec3s(w, "waypointROTArr");
        } catch (const Fault& f) {
            throw Fault(at + "." + f.field, f.what());
        }
        // The cast cannot wrap, because a negative count was refused above. The temporary strings
        // live until the call ends, and Fault holds copies.
        same_length(static_cast<size_t>(info.waypointsCount), info.waypointPOSArr.size(), (at + ".waypointsCount").c_str(),
                    (at + ".waypointPOSArr").c_str());
        same_length(static_cast<size_t>(info.waypointsCount), info.waypointROTArr.size(), (at + ".waypointsCount").c_str(),
                    (at + ".waypointROTArr").c_str());
        r.characterWPArr.push_back(std::move(info));
    }
    if (r.hasCharactersInIt != !r.characterPrefabIndexArr.empty())
        throw Fault("hasCharactersInIt", r.hasCharactersInIt ? "is set but the record lists no pedestrian"
                                                             : "is clear but the record lists pedestrians");

    if (auto it = j.find("solution"); it != j.end()) {
        if (!it->is_array()) throw Fault("solution", "must be a list of swipes");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string at = "solution[" + std::to_string(i) + "]";
            const json& s = (*it)[i];
            if (!s.is_object() || !s.contains("vehicle") || !s["vehicle"].is_number_integer() || !s.contains("swipe") ||
                !s["swipe"].is_string())
                throw Fault(at, "must be {\"vehicle\": index, \"swipe\": direction}");
            LevelSwipe sw{s["vehicle"].get<int>(), s["swipe"].get<std::string>()};
            // The index points into this record's vehicle list, not into the templates: with 6
            // vehicles, 0 to 5 are valid.
            if (sw.vehicle < 0 || sw.vehicle >= static_cast<int>(r.vehiclePrefabIndexArr.size()))
                throw Fault(at + ".vehicle", "names no vehicle of the record");
            if (sw.swipe != "up" && sw.swipe != "down" && sw.swipe != "left" && sw.swipe != "right")
                throw Fault(at + ".swipe", "must be up, down, left or right");
            r.solution.push_back(sw);
        }
    }
    return r;
}
}  // namespace

// error is written on failure and left alone on success, so test the returned optional rather than
// the string.
std::optional<LevelData> ParseLevelData(const std::string& text, const std::string& file, int level_number,
                                        const LevelTemplateCounts& counts, std::string& error) {
    const std::string where = file + ": level " + std::to_string(level_number) + ": ";
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number too big to hold
        error = where + "not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    try {
        return parse(j, counts);
    } catch (const Fault& f) {
        error = where + f.field + " " + f.what();
    }
    return std::nullopt;
}

std::optional<LevelData> ReadLevelData(const std::string& path, int level_number, const LevelTemplateCounts& counts,
                                       std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": level " + std::to_string(level_number) + ": the file cannot be read";
        return std::nullopt;
    }
    std::ostringstream s;
    // An empty file gives an empty string, which json::parse rejects, so it is reported as invalid
    // JSON.
    s << in.rdbuf();
    return ParseLevelData(s.str(), path, level_number, counts, error);
}

}  // namespace sy
