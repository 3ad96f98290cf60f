/*
 * Turns the vehicle list and the optional steering block into a VehicleCatalog, refusing the whole
 * file at the first fault. load() reads the text and hands it to parse(), which checks the top
 * level, then the steering, then each vehicle, and last the rules that span entries. The helpers
 * report faults by throwing FieldFault, which parse() turns into its false result and message.
 * shipped() keeps one loaded catalog in the app's state, and at() answers for every index, even on
 * an empty catalog.
 */
#include "core/vehicle_catalog.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "core/strict_fields.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

using nlohmann::json;

// The exact key set of an entry, used both to spot unknown keys and to demand missing ones. A new
// field must be added here as well as read in read_entry(), or files that carry it are refused as
// having an unknown field.
const std::set<std::string> kKeys{"name", "style", "paint", "trim", "topSpeed", "acceleration", "handling", "price", "unlockLevel", "testDrive"};

// text() accepts an empty string, so this adds the check for one; a text of spaces still passes.
std::string name_text(FieldReader& f, const char* key) {
    const std::string v = f.text(key);
    if (v.empty()) f.fail(key, "expected a non-empty text, got \"\"");
    return v;
}

Color colour(FieldReader& f, const char* key) {
    Color c;
    const json& v = f.raw(key);
    // The type test must come first: get<std::string>() on another type throws a JSON exception,
    // which parse() does not catch.
    if (!v.is_string() || !parse_hex_color(v.get<std::string>(), c))
        f.fail(key, "expected a colour \"#rrggbb\", got " + FieldReader::shown(v));
    return c;
}

VehicleSpec read_entry(const json& e, const std::string& where) {
    if (!e.is_object()) throw FieldFault{where + ": expected an object"};
    FieldReader f(e, where);
    // Every key is required: an unknown one is named before a missing one.
    for (const auto& k : kKeys) f.has(k);
    // A misspelt "topSped" is therefore reported under the name that stands in the file, not as a
    // missing "topSpeed".
    f.check_unknown();
    for (const auto& k : kKeys)
        if (!e.contains(k)) f.fail(k, "missing");
    VehicleSpec v;
    v.name = name_text(f, "name");
    v.style = name_text(f, "style");
    if (std::find(kVehicleStyles.begin(), kVehicleStyles.end(), v.style) == kVehicleStyles.end())
        f.fail("style", "unknown style \"" + v.style + "\"");
    v.paint = colour(f, "paint");
    v.trim = colour(f, "trim");
    // These three ranges are also the ends of the bars in VehicleSpec::ratings(); change both
    // together, or cars beyond the old ends all show the same bar.
    v.topSpeed = f.number("topSpeed", 120.0f, 320.0f);
    v.acceleration = f.number("acceleration", 3.0f, 15.0f);
    v.handling = f.number("handling", 1.0f, 10.0f);
    v.price = f.whole("price", 0, 10'000'000);
    v.unlockLevel = f.whole("unlockLevel", 0, 1000);
    v.testDrive = f.flag("testDrive");
    return v;
}

// The required steering keys. "keyGrip" is left out because it is optional and gets its own has()
// call.
const char* const kSteeringKeys[] = {"rampUp", "rampDown", "lockGrip", "minLock"};

// The keys' lock at speed: 1 to 16 [speed m/s, pull m/s²] points, speeds rising.
std::vector<glm::vec2> read_key_grip(FieldReader& f) {
    const json& list = f.list("keyGrip");
    if (list.empty() || list.size() > 16) f.fail("keyGrip", "needs 1 to 16 [speed, pull] points, has " + std::to_string(list.size()));
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        const std::string field = "keyGrip[" + std::to_string(i) + "]";
        // The shape is settled before p[0] and p[1] are converted below, so those conversions
        // cannot meet a wrong type.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            f.fail(field, "expected [speed m/s, pull m/s²], got " + FieldReader::shown(p));
        const double speed = p[0].get<double>(), pull = p[1].get<double>();
        if (!(speed >= 0.0 && speed <= 100.0)) f.fail(field, "the speed must lie between 0 and 100, got " + FieldReader::shown(p[0]));
        if (!(pull >= 0.5 && pull <= 40.0)) f.fail(field, "the pull must lie between 0.5 and 40, got " + FieldReader::shown(p[1]));
        // Compared as the floats that are stored: speeds that differ in the file but round to the
        // same float are refused, just as 10 after 10 is.
        if (!out.empty() && !(static_cast<float>(speed) > out.back().x)) f.fail(field, "the speeds must rise from point to point");
        out.emplace_back(static_cast<float>(speed), static_cast<float>(pull));
    }
    return out;
}

SteeringTuning read_steering(const json& e, const std::string& where) {
    if (!e.is_object()) throw FieldFault{where + ": expected an object"};
    FieldReader f(e, where);
    for (const char* k : kSteeringKeys) f.has(k);
    // Asked before check_unknown(), which would otherwise refuse the key; the answer is kept to
    // decide whether the points are read.
    const bool has_key_grip = f.has("keyGrip");
    f.check_unknown();
    for (const char* k : kSteeringKeys)
        if (!e.contains(k)) f.fail(k, "missing");
    SteeringTuning t;
    t.rampUp = f.number("rampUp", 0.02f, 1.0f);
    t.rampDown = f.number("rampDown", 0.02f, 1.0f);
    t.lockGrip = f.number("lockGrip", 2.0f, 40.0f);
    t.minLock = f.number("minLock", 0.0f, 30.0f);
    // Without the key, keyGrip keeps what a default SteeringTuning holds.
    if (has_key_grip) t.keyGrip = read_key_grip(f);
    return t;
}

}  // namespace

VehicleRatings VehicleSpec::ratings() const {
    auto unit = [](float v, float lo, float hi) { return std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f); };
    // The bars start a little above empty, so the slowest car still shows something.
    return {0.1f + 0.9f * unit(topSpeed, 120.0f, 320.0f), 0.1f + 0.9f * unit(acceleration, 3.0f, 15.0f),
            0.1f + 0.9f * unit(handling, 1.0f, 10.0f)};
}

bool VehicleCatalog::parse(const std::string& body, const std::string& file_label, VehicleCatalog& out, std::string& error) {
    try {
        const json root = parse_json_text(body, file_label);
        if (!root.is_object() || !root.contains("vehicles") || !root.at("vehicles").is_array())
            throw FieldFault{file_label + ": expected an object with a \"vehicles\" list"};
        FieldReader top(root, file_label);
        const json& list = top.list("vehicles");
        const bool has_steering = top.has("steering");
        // Only "vehicles" and "steering" may stand at the top level; a key with a leading
        // underscore is refused too, as allow_comments() is not called.
        top.check_unknown();
        // Filled on the side and moved into out only after the last check, so a failed parse
        // leaves out as it was.
        VehicleCatalog cat;
        if (has_steering) cat.steering = read_steering(root.at("steering"), file_label + ": steering");
        std::set<std::string> names;
        if (list.size() < 9) top.fail_element("needs at least 8 player vehicles and the test-drive vehicle, has " + std::to_string(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = file_label + ": vehicle " + std::to_string(i);
            VehicleSpec v = read_entry(list[i], where);
            // A second reader on the same entry, there only to word the faults that need the rest
            // of the list to be seen.
            FieldReader entry(list[i], where);
            if (!names.insert(v.name).second) entry.fail("name", "\"" + v.name + "\" is used twice");
            const bool last = i + 1 == list.size();
            // One comparison catches both mistakes: with nine entries, a true on any of 0 to 7 and
            // a false on 8.
            if (v.testDrive != last)
                entry.fail("testDrive", last ? "the last vehicle is the test-drive vehicle" : "only the last vehicle is the test-drive vehicle");
            cat.vehicles.push_back(std::move(v));
        }
        // front() is valid here because the size check above has ensured at least nine entries.
        if (cat.vehicles.front().price != 0) FieldReader(list[0], file_label + ": vehicle 0").fail("price", "the first vehicle is free");
        out = std::move(cat);
        return true;
    } catch (const FieldFault& e) {
        error = e.text;
        return false;
    }
}

bool VehicleCatalog::load(const std::string& path, VehicleCatalog& out, std::string& error) {
    // When the file cannot be opened, the lambda does not run and error holds the message from
    // read_text_file().
    return read_file_with(path, false, error, [&](const std::string& text, const std::string& label) { return parse(text, label, out, error); });
}

namespace {
struct ShippedCatalog {
    bool loaded = false;
    VehicleCatalog catalog;
};
}  // namespace

const VehicleCatalog& VehicleCatalog::shipped(App& app) {
    ShippedCatalog& s = app.state<ShippedCatalog>();
    if (!s.loaded) {
        // Set before the attempt, so a broken file is logged once and not read again on every
        // call. The catalog then stays empty, with the default steering.
        s.loaded = true;
        std::string error;
        if (!load(app.content_path("config/vehicles.json"), s.catalog, error)) app.log().error(error);
    }
    return s.catalog;
}

const VehicleSpec& VehicleCatalog::at(int index) const {
    // Static because a reference to it is returned and must outlive the call.
    static const VehicleSpec kNone{};
    // Must precede the range check, which falls back to front(), and that is undefined on an empty
    // vector. It also covers test_drive_index(), which is -1 for an empty catalog.
    if (vehicles.empty()) return kNone;
    if (index < 0 || index >= size()) return vehicles.front();
    return vehicles[static_cast<size_t>(index)];
}

}  // namespace sy
