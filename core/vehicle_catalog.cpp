#include "core/vehicle_catalog.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/app.hpp"

namespace sy {

namespace {

using nlohmann::json;

struct CatalogError {
    std::string text;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw CatalogError{where + ": " + what}; }

float number(const json& e, const char* key, float lo, float hi, const std::string& where) {
    const json& v = e.at(key);
    if (!v.is_number()) fail(where + ": field \"" + key + "\"", "expected a number, got " + v.dump());
    const float f = v.get<float>();
    if (!(f >= lo && f <= hi))
        fail(where + ": field \"" + key + "\"", "must lie between " + json(lo).dump() + " and " + json(hi).dump() + ", got " + v.dump());
    return f;
}

int whole(const json& e, const char* key, int lo, int hi, const std::string& where) {
    const json& v = e.at(key);
    if (!v.is_number_integer()) fail(where + ": field \"" + key + "\"", "expected a whole number, got " + v.dump());
    const long long i = v.get<long long>();
    if (i < lo || i > hi)
        fail(where + ": field \"" + key + "\"", "must lie between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + v.dump());
    return static_cast<int>(i);
}

std::string text(const json& e, const char* key, const std::string& where) {
    const json& v = e.at(key);
    if (!v.is_string() || v.get<std::string>().empty()) fail(where + ": field \"" + key + "\"", "expected a non-empty text, got " + v.dump());
    return v.get<std::string>();
}

Color colour(const json& e, const char* key, const std::string& where) {
    Color c;
    const json& v = e.at(key);
    if (!v.is_string() || !parse_hex_color(v.get<std::string>(), c))
        fail(where + ": field \"" + key + "\"", "expected a colour \"#rrggbb\", got " + v.dump());
    return c;
}

const std::set<std::string> kKeys{"name", "style", "paint", "trim", "topSpeed", "acceleration", "handling", "price", "unlockLevel", "testDrive"};

VehicleSpec read_entry(const json& e, const std::string& where) {
    if (!e.is_object()) fail(where, "expected an object");
    for (const auto& [k, _] : e.items())
        if (!kKeys.count(k)) fail(where + ": field \"" + k + "\"", "unknown field");
    for (const auto& k : kKeys)
        if (!e.contains(k)) fail(where + ": field \"" + k + "\"", "missing");
    VehicleSpec v;
    v.name = text(e, "name", where);
    v.style = text(e, "style", where);
    if (std::find(kVehicleStyles.begin(), kVehicleStyles.end(), v.style) == kVehicleStyles.end())
        fail(where + ": field \"style\"", "unknown style \"" + v.style + "\"");
    v.paint = colour(e, "paint", where);
    v.trim = colour(e, "trim", where);
    v.topSpeed = number(e, "topSpeed", 120.0f, 320.0f, where);
    v.acceleration = number(e, "acceleration", 3.0f, 15.0f, where);
    v.handling = number(e, "handling", 1.0f, 10.0f, where);
    v.price = whole(e, "price", 0, 10'000'000, where);
    v.unlockLevel = whole(e, "unlockLevel", 0, 1000, where);
    if (!e.at("testDrive").is_boolean()) fail(where + ": field \"testDrive\"", "expected true or false, got " + e.at("testDrive").dump());
    v.testDrive = e.at("testDrive").get<bool>();
    return v;
}

const std::set<std::string> kSteeringKeys{"rampUp", "rampDown", "lockGrip", "minLock"};

SteeringTuning read_steering(const json& e, const std::string& where) {
    if (!e.is_object()) fail(where, "expected an object");
    for (const auto& [k, _] : e.items())
        if (!kSteeringKeys.count(k)) fail(where + ": field \"" + k + "\"", "unknown field");
    for (const auto& k : kSteeringKeys)
        if (!e.contains(k)) fail(where + ": field \"" + k + "\"", "missing");
    SteeringTuning t;
    t.rampUp = number(e, "rampUp", 0.02f, 1.0f, where);
    t.rampDown = number(e, "rampDown", 0.02f, 1.0f, where);
    t.lockGrip = number(e, "lockGrip", 2.0f, 40.0f, where);
    t.minLock = number(e, "minLock", 0.0f, 30.0f, where);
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
    json root;
    try {
        root = json::parse(body);
    } catch (const json::exception& e) {  // a syntax error, or a number too big to hold
        error = file_label + ": not valid JSON: " + e.what();
        return false;
    }
    try {
        if (!root.is_object() || !root.contains("vehicles") || !root.at("vehicles").is_array())
            fail(file_label, "expected an object with a \"vehicles\" list");
        for (const auto& [k, _] : root.items())
            if (k != "vehicles" && k != "steering") fail(file_label + ": field \"" + k + "\"", "unknown field");
        VehicleCatalog cat;
        if (root.contains("steering")) cat.steering = read_steering(root.at("steering"), file_label + ": steering");
        std::set<std::string> names;
        const json& list = root.at("vehicles");
        if (list.size() < 9) fail(file_label, "needs at least 8 player vehicles and the test-drive vehicle, has " + std::to_string(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = file_label + ": vehicle " + std::to_string(i);
            VehicleSpec v = read_entry(list[i], where);
            if (!names.insert(v.name).second) fail(where + ": field \"name\"", "\"" + v.name + "\" is used twice");
            const bool last = i + 1 == list.size();
            if (v.testDrive != last)
                fail(where + ": field \"testDrive\"", last ? "the last vehicle is the test-drive vehicle" : "only the last vehicle is the test-drive vehicle");
            cat.vehicles.push_back(std::move(v));
        }
        if (cat.vehicles.front().price != 0) fail(file_label + ": vehicle 0: field \"price\"", "the first vehicle is free");
        out = std::move(cat);
        return true;
    } catch (const CatalogError& e) {
        error = e.text;
        return false;
    }
}

bool VehicleCatalog::load(const std::string& path, VehicleCatalog& out, std::string& error) {
    const std::string label = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = label + ": cannot be read (" + path + ")";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str(), label, out, error);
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
        s.loaded = true;
        std::string error;
        if (!load(app.content_path("config/vehicles.json"), s.catalog, error)) app.log().error(error);
    }
    return s.catalog;
}

const VehicleSpec& VehicleCatalog::at(int index) const {
    static const VehicleSpec kNone{};
    if (vehicles.empty()) return kNone;
    if (index < 0 || index >= size()) return vehicles.front();
    return vehicles[static_cast<size_t>(index)];
}

}  // namespace sy
