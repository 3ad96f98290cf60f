#pragma once
// The vehicles a player can drive, read from content/config/vehicles.json.
//
//   const VehicleCatalog& cat = VehicleCatalog::shipped(app);   // loaded once per run; empty (and one error
//                                                                // line) when the file is broken
//   const VehicleSpec& v = cat.at(GameManager::Instance().CurrentPlayer);
//   VehicleRatings r = v.ratings();                              // three 0..1 bars for a selection screen
//   cat.test_drive_index();                                      // the last entry, the test-drive vehicle
//
// The file is {"vehicles": [ {...}, ... ]}; every entry has all of these keys and no others:
//   "name"          text shown to the player, unique
//   "style"         the model's shape: one of kVehicleStyles ("sports", "muscle", "pickup", ...)
//   "paint", "trim" "#rrggbb" body colour and stripe/bumper colour
//   "topSpeed"      km/h, 120..320
//   "acceleration"  m/s² at full throttle from standstill, 3..15
//   "handling"      1..10: steering lock and how quickly it turns in
//   "price"         coins, 0 for the free starter; >= 0
//   "unlockLevel"   career level that unlocks it for free, 0 for none
//   "testDrive"     true on exactly one entry, the last
// Beside the list, an optional "steering" object holds the steering filter every car shares (four keys always,
// platform/vehicle/steering_filter.hpp): "rampUp" and "rampDown" seconds (0.02..1), "lockGrip" m/s² (2..40),
// "minLock" degrees (0..30), and optionally "keyGrip", the keys' lock at speed: 1 to 16 [speed m/s (0..100,
// rising), pull m/s² (0.5..40)] points; without the block the filter's own defaults hold.
// A wrong file fails whole with one message naming the file, the entry index and the field, so a typo never
// ships as a silently odd car. The first entry must be free; there must be at least 8 player vehicles.
#include <string>
#include <vector>

#include "platform/scene/value.hpp"
#include "platform/vehicle/steering_filter.hpp"

namespace sy {

class App;

inline const std::vector<std::string> kVehicleStyles{"sports", "muscle", "pickup", "rally", "buggy",
                                                     "formula", "van",   "monster", "coupe"};

struct VehicleRatings {
    float speed = 0.0f;         // 0..1
    float acceleration = 0.0f;  // 0..1
    float handling = 0.0f;      // 0..1
};

struct VehicleSpec {
    std::string name;
    std::string style;
    Color paint = Color::white();
    Color trim = Color::black();
    float topSpeed = 180.0f;
    float acceleration = 7.0f;
    float handling = 5.0f;
    int price = 0;
    int unlockLevel = 0;
    bool testDrive = false;

    VehicleRatings ratings() const;
};

class VehicleCatalog {
public:
    std::vector<VehicleSpec> vehicles;
    SteeringTuning steering;

    // Reads a catalog file; false with a message in `error` ("vehicles.json: vehicle 3: field \"price\": ...").
    static bool load(const std::string& path, VehicleCatalog& out, std::string& error);
    static bool parse(const std::string& text, const std::string& file_label, VehicleCatalog& out, std::string& error);
    // content/config/vehicles.json, loaded on first use for the run.
    static const VehicleCatalog& shipped(App& app);

    int size() const { return static_cast<int>(vehicles.size()); }
    // Entry `index`, or entry 0 when the index is out of range (a stale saved choice).
    const VehicleSpec& at(int index) const;
    int test_drive_index() const { return size() - 1; }
    int player_vehicle_count() const { return size() - 1; }
};

}  // namespace sy
