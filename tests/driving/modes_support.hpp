#pragma once
// Small worlds for the driving-mode behaviours: a flat ground, a player car and whatever the test adds.
#include <cstdint>
#include <string>

#include "core/game_manager.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

// A player car as the driving scenes carry it: a raycast car on a body, tagged "Player".
inline std::string player_car_json(const std::string& name, const std::string& position, const std::string& extra_components = "") {
    return R"({"name": ")" + name + R"(", "tag": "Player", "position": )" + position + R"(, "components": [
        {"type": "Rigidbody", "mass": 1200, "centerOfMass": [0, 0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.8, 4.0], "center": [0, 0.7, 0]},
        {"type": "VehicleController"})" + extra_components + "]}";
}

// A scene document of a 400 x 400 ground with the given objects after it.
inline std::string flat_world(const std::string& objects) {
    return R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})" +
           (objects.empty() ? std::string() : ",\n" + objects) + "]}";
}

class ModesTest : public AppTest {
protected:
    AppOptions options() override {
        AppOptions o = AppTest::options();
        o.seed = seed_;
        return o;
    }
    std::uint64_t seed_ = 12345;
    GameManager& gm() { return GameManager::Instance(); }
    bool load_world(const std::string& objects) { return load_scene_json(flat_world(objects)); }
};

}  // namespace sy::test
