/*
 * Turns the JSON text of a level into a LevelData, or into one line of error. The text passes from
 * ReadLevelData through ParseLevelData to parse, which walks the record with a FieldReader, hands
 * nested objects to readers of their own and leaves at the first fault. Within each group the
 * template indices are read first, the parallel lists are then held to their length, and only
 * after that does code index across them. Placement is checked once the lot and the vehicle lists
 * are known to be in range. The two optional parts, solution and depth, come last.
 */
#include "parkingjam/level_data.hpp"

#include <cmath>

#include <glm/vec4.hpp>

#include <nlohmann/json.hpp>

#include "core/strict_fields.hpp"

namespace sy {

namespace {
using json = nlohmann::json;

constexpr float kPlaceLimit = 1000.0f;  // metres from the lot's centre; the lots are a few dozen wide
constexpr int kMaxEntries = 500;        // vehicles, obstacles, pedestrians or waypoints of one list
constexpr float kWallSlack = 0.3f;      // a vehicle may touch its wall, not stand through it
constexpr float kOverlapSlack = 0.05f;  // vehicles closer than this overlap

// Names one entry of a list, so at("vehiclePOSArr", 3) gives "vehiclePOSArr[3]" and a fault points
// at the entry and not only at its list.
std::string at(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

// The length is checked before the loop, so an oversized list is refused before any entry is
// converted.
std::vector<glm::vec3> read_vec3s(FieldReader& f, const std::string& key, float limit) {
    const json& v = f.list(key);
    if (v.size() > static_cast<size_t>(kMaxEntries)) f.fail(key, "lists more than " + std::to_string(kMaxEntries) + " entries");
    std::vector<glm::vec3> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(f.vec3_of(v[i], at(key, i), limit));
    return out;
}

// Valid indices run from 0 to limit - 1. With no templates that range would be empty, so a list
// with entries fails first with a reason of its own, while an empty list still passes.
std::vector<int> read_indices(FieldReader& f, const std::string& key, int limit, const char* what) {
    const json& v = f.list(key);
    if (v.size() > static_cast<size_t>(kMaxEntries)) f.fail(key, "lists more than " + std::to_string(kMaxEntries) + " entries");
    if (limit <= 0 && !v.empty()) f.fail(key, std::string("there are no ") + what + " templates");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(f.whole_of(v[i], at(key, i), 0, limit - 1));
    return out;
}

// The fault is filed under `other`; `first` is the yardstick and goes into the message as plain
// text. Callers index both lists with one counter afterwards, so they depend on f.fail not
// returning.
void same_length(const FieldReader& f, size_t n, size_t m, const std::string& first, const std::string& other) {
    if (n != m) f.fail(other, "has " + std::to_string(m) + " entries but " + first + " has " + std::to_string(n));
}

// A vehicle drives along its own axis, so it must stand on one of the lot's: turned only about the vertical,
// by a whole quarter. Returns whether it lies along x.
bool read_axis(const FieldReader& f, const glm::vec3& rot, const std::string& field) {
    // Exact comparison is enough because whole quarters are exact floats. -270 passes, since its
    // remainder is -0, which equals 0; 360 fails on the range and 45 on the remainder.
    const float y = rot.y;
    const bool quarter = rot.x == 0.0f && rot.z == 0.0f && std::fmod(y, 90.0f) == 0.0f && std::abs(y) <= 270.0f;
    if (!quarter)
        f.fail(field, "must turn about the vertical only, by 0, 90, 180 or 270 degrees, got [" + FieldReader::shown(rot.x) + ", " +
                          FieldReader::shown(rot.y) + ", " + FieldReader::shown(rot.z) + "]");
    // Quarter turns to either side lie along x: 90 and 270 both leave 90 here, while 0 and 180
    // leave 0 and lie along z.
    return std::fmod(std::abs(y), 180.0f) == 90.0f;
}

// Every vehicle inside the walls of its lot and clear of every other one: a vehicle through a wall or inside
// another cannot be moved, and the level could never be cleared.
void check_placement(const FieldReader& f, const LevelData& r, const LevelTemplateCounts& counts) {
    // Sizes are optional in the counts. Without a size for each vehicle template, or without one
    // for this lot, nothing can be measured and the placement goes unchecked.
    if (counts.vehicleSizes.size() < static_cast<size_t>(counts.vehicles) ||
        static_cast<size_t>(r.envPatchIndex) >= counts.lotHalfSizes.size())
        return;
    const glm::vec2 lot = counts.lotHalfSizes[static_cast<size_t>(r.envPatchIndex)];
    std::vector<glm::vec4> boxes;  // centre x, z and half sizes
    for (size_t i = 0; i < r.vehiclePrefabIndexArr.size(); ++i) {
        const glm::vec2 size = counts.vehicleSizes[static_cast<size_t>(r.vehiclePrefabIndexArr[i])];
        const bool along_x = read_axis(f, r.vehicleROTArr[i], at("vehicleROTArr", i));
        // Sizes are stored as width and length of an unturned vehicle, so lying along x swaps
        // them: a 2 by 4 vehicle has half extents 1 and 2 when it faces along z, and 2 and 1 when
        // it faces along x.
        const glm::vec2 half = along_x ? glm::vec2(size.y, size.x) * 0.5f : size * 0.5f;
        const glm::vec3 p = r.vehiclePOSArr[i];
        // Tests the outer edge and not the centre. With a wall at 10 and a half extent of 1, a
        // centre at 9.2 passes (10.2 against 10.3) and one at 9.4 fails. Taking abs covers the
        // opposite wall too.
        if (std::abs(p.x) + half.x > lot.x + kWallSlack || std::abs(p.z) + half.y > lot.y + kWallSlack)
            f.fail(at("vehiclePOSArr", i), "stands off the lot (its walls lie " + FieldReader::shown(lot.x) + " and " +
                                               FieldReader::shown(lot.y) + " from the centre), got [" + FieldReader::shown(p.x) +
                                               ", " + FieldReader::shown(p.y) + ", " + FieldReader::shown(p.z) + "]");
        // Only earlier vehicles are in `boxes`, so each pair is compared once. Every vehicle adds
        // exactly one box, which makes k the index of the other vehicle as well.
        for (size_t k = 0; k < boxes.size(); ++k) {
            const glm::vec4& o = boxes[k];
            // Boxes overlap only if they do so on both axes. Two half widths of 1 count as
            // overlapping below a centre distance of 1.95, so a shared edge or a tiny rounding
            // error passes.
            if (std::abs(p.x - o.x) < half.x + o.z - kOverlapSlack && std::abs(p.z - o.y) < half.y + o.w - kOverlapSlack)
                f.fail(at("vehiclePOSArr", i), "overlaps vehicle " + std::to_string(k));
        }
        boxes.emplace_back(p.x, p.z, half.x, half.y);
    }
}

// The entry gets its own reader, and so its own check for unknown keys. The prefix carries the
// path, such as "characterWPArr[2].", and is added by hand to the yardstick's name because
// same_length prints that one as it is.
WaypointInfo read_waypoints(const json& entry, const std::string& where, const std::string& prefix) {
    FieldReader w(entry, where, prefix);
    WaypointInfo info;
    info.waypointsCount = w.whole("waypointsCount", 0, kMaxEntries);
    info.waypointPOSArr = read_vec3s(w, "waypointPOSArr", kPlaceLimit);
    info.waypointROTArr = read_vec3s(w, "waypointROTArr", 360.0f);
    same_length(w, static_cast<size_t>(info.waypointsCount), info.waypointPOSArr.size(), prefix + "waypointsCount", "waypointPOSArr");
    same_length(w, static_cast<size_t>(info.waypointsCount), info.waypointROTArr.size(), prefix + "waypointsCount", "waypointROTArr");
    w.check_unknown();
    return info;
}

// The upper bound is a valid index because parse refuses a record without vehicles before it reads
// any swipe.
LevelSwipe read_swipe(const json& entry, const std::string& where, const std::string& prefix, int vehicles) {
    FieldReader s(entry, where, prefix);
    LevelSwipe sw;
    sw.vehicle = s.whole("vehicle", 0, vehicles - 1);
    sw.swipe = s.text("swipe");
    if (sw.swipe != "up" && sw.swipe != "down" && sw.swipe != "left" && sw.swipe != "right")
        s.fail("swipe", "must be up, down, left or right, got \"" + sw.swipe + "\"");
    s.check_unknown();
    return sw;
}

LevelDepth read_depth(const json& entry, const std::string& where, int swipes_limit) {
    FieldReader d(entry, where, "depth.");
    LevelDepth r;
    r.shortestSwipes = d.whole("shortestSwipes", 0, swipes_limit);
    // Repositioning swipes are part of the shortest solution, so shortestSwipes has to be read
    // first to serve as their bound: with 8 swipes, 9 repositioning moves are a fault.
    r.repositioningMoves = d.whole("repositioningMoves", 0, r.shortestSwipes);
    r.dependencyDepth = d.whole("dependencyDepth", 0, swipes_limit);
    r.deadEndFirstMoves = d.number("deadEndFirstMoves", 0.0f, 1.0f);
    r.losingFirstMoves = d.number("losingFirstMoves", 0.0f, 1.0f);
    d.check_unknown();
    return r;
}

// Reads in a fixed order, and later steps lean on earlier ones: ranges before indexing, list
// lengths before placement, vehicles before the solution that refers to them.
LevelData parse(const json& j, const std::string& where, const LevelTemplateCounts& counts) {
    if (!j.is_object()) throw FieldFault{where + ": the record must be a JSON object"};
    FieldReader f(j, where);
    // An unknown key is most likely a misspelt one, so it is named before anything the record lacks.
    for (const char* k : {"dataAlreadyStored", "gridSize", "envPatchIndex", "envNum", "hasCharactersInIt", "isCarOutLevel",
                          "isBossLevel", "totalMoves", "CameraPosition", "CameraRotation", "vehiclePrefabIndexArr", "vehiclePOSArr",
                          "vehicleROTArr", "hurdlePrefabIndexArr", "hurdlePOSArr", "hurdleROTArr", "hurdleSCLArr",
                          "characterPrefabIndexArr", "characterPOSArr", "characterROTArr", "characterWPArr", "solution", "depth"})
        f.has(k);
    f.allow_comments();
    // The has() calls above are made for their effect on this check, as their results are dropped.
    // A new record key must join that list, or a record using it is refused here as unknown.
    f.check_unknown();
    LevelData r;
    r.dataAlreadyStored = f.flag("dataAlreadyStored");
    r.gridSize = f.text("gridSize", "");
    // Checked first because the range below would otherwise end at -1.
    if (counts.patches <= 0) f.fail("envPatchIndex", "there are no lot templates");
    r.envPatchIndex = f.whole("envPatchIndex", 0, counts.patches - 1);
    r.envNum = f.whole("envNum", 0, 2);
    r.hasCharactersInIt = f.flag("hasCharactersInIt");
    r.isCarOutLevel = f.flag("isCarOutLevel");
    r.isBossLevel = f.flag("isBossLevel");
    r.totalMoves = f.whole("totalMoves", 0, 10000);
    // Zero moves is accepted for other levels, but a boss level may not start with none.
    if (r.isBossLevel && r.totalMoves == 0) f.fail("totalMoves", "a boss level needs at least one move");
    r.CameraPosition = f.vec3("CameraPosition", 10000.0f);
    r.CameraRotation = f.vec3("CameraRotation", 10000.0f);

    r.vehiclePrefabIndexArr = read_indices(f, "vehiclePrefabIndexArr", counts.vehicles, "vehicle");
    r.vehiclePOSArr = read_vec3s(f, "vehiclePOSArr", kPlaceLimit);
    r.vehicleROTArr = read_vec3s(f, "vehicleROTArr", 360.0f);
    same_length(f, r.vehiclePrefabIndexArr.size(), r.vehiclePOSArr.size(), "vehiclePrefabIndexArr", "vehiclePOSArr");
    same_length(f, r.vehiclePrefabIndexArr.size(), r.vehicleROTArr.size(), "vehiclePrefabIndexArr", "vehicleROTArr");
    if (r.vehiclePrefabIndexArr.empty()) f.fail("vehiclePrefabIndexArr", "lists no vehicle");
    // The result is dropped; this pass is for the fault alone. check_placement tests the axis as
    // well, but it returns early when sizes are missing, and the rule must hold then too.
    for (size_t i = 0; i < r.vehicleROTArr.size(); ++i) read_axis(f, r.vehicleROTArr[i], at("vehicleROTArr", i));
    check_placement(f, r, counts);

    r.hurdlePrefabIndexArr = read_indices(f, "hurdlePrefabIndexArr", counts.hurdles, "obstacle");
    r.hurdlePOSArr = read_vec3s(f, "hurdlePOSArr", kPlaceLimit);
    r.hurdleROTArr = read_vec3s(f, "hurdleROTArr", 360.0f);
    r.hurdleSCLArr = read_vec3s(f, "hurdleSCLArr", 100.0f);
    same_length(f, r.hurdlePrefabIndexArr.size(), r.hurdlePOSArr.size(), "hurdlePrefabIndexArr", "hurdlePOSArr");
    same_length(f, r.hurdlePrefabIndexArr.size(), r.hurdleROTArr.size(), "hurdlePrefabIndexArr", "hurdleROTArr");
    same_length(f, r.hurdlePrefabIndexArr.size(), r.hurdleSCLArr.size(), "hurdlePrefabIndexArr", "hurdleSCLArr");

    r.characterPrefabIndexArr = read_indices(f, "characterPrefabIndexArr", counts.characters, "pedestrian");
    r.characterPOSArr = read_vec3s(f, "characterPOSArr", kPlaceLimit);
    r.characterROTArr = read_vec3s(f, "characterROTArr", 360.0f);
    same_length(f, r.characterPrefabIndexArr.size(), r.characterPOSArr.size(), "characterPrefabIndexArr", "characterPOSArr");
    same_length(f, r.characterPrefabIndexArr.size(), r.characterROTArr.size(), "characterPrefabIndexArr", "characterROTArr");
    const json& wps = f.list("characterWPArr");
    same_length(f, r.characterPrefabIndexArr.size(), wps.size(), "characterPrefabIndexArr", "characterWPArr");
    // The lengths agree by now, so entry i is the route of pedestrian i. A pedestrian that stands
    // still needs an entry too, with a count of 0 and two empty lists.
    for (size_t i = 0; i < wps.size(); ++i) r.characterWPArr.push_back(read_waypoints(wps[i], where, at("characterWPArr", i) + "."));
    // The flag and the list must agree in both directions: set with an empty list is a fault, and
    // so is clear with a filled one.
    if (r.hasCharactersInIt != !r.characterPrefabIndexArr.empty())
        f.fail("hasCharactersInIt", r.hasCharactersInIt ? "is set but the record lists no pedestrian"
                                                        : "is clear but the record lists pedestrians");

    // An absent solution leaves the vector empty, and an absent depth below leaves the optional
    // unset; neither is a fault.
    if (f.has("solution")) {
        const json& sol = f.list("solution");
        if (sol.size() > static_cast<size_t>(kMaxEntries)) f.fail("solution", "lists more than " + std::to_string(kMaxEntries) + " swipes");
        const int vehicles = static_cast<int>(r.vehiclePrefabIndexArr.size());
        for (size_t i = 0; i < sol.size(); ++i) r.solution.push_back(read_swipe(sol[i], where, at("solution", i) + ".", vehicles));
    }
    if (f.has("depth")) {
        const json& d = f.raw("depth");
        if (!d.is_object()) f.fail("depth", "must be an object, got " + FieldReader::shown(d));
        // The swipe limit is the same as for the solution list, so the measured length may not
        // exceed what a stored solution could hold.
        r.depth = read_depth(d, where, kMaxEntries);
    }
    return r;
}
}  // namespace

std::optional<LevelData> ParseLevelData(const std::string& text, const std::string& file, int level_number,
                                        const LevelTemplateCounts& counts, std::string& error) {
    const std::string where = file + ": level " + std::to_string(level_number);
    std::optional<LevelData> record;
    // The assignment happens only if parse returns, so a fault leaves `record` empty and no
    // half-filled level gets out.
    read_strictly(error, [&] { record = parse(parse_json_text(text, where), where, counts); });
    return record;
}

std::optional<LevelData> ReadLevelData(const std::string& path, int level_number, const LevelTemplateCounts& counts,
                                       std::string& error) {
    std::string text;
    // The path doubles as the file name in messages, so a file that cannot be read is reported
    // with the same "path: level n" start as a fault in its contents.
    if (!read_text_file(path, path + ": level " + std::to_string(level_number), text, error)) return std::nullopt;
    return ParseLevelData(text, path, level_number, counts, error);
}

}  // namespace sy
