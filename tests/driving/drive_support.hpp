#pragma once
// A small driving scene for the track and car tests: a level built from a piece list, the player's car
// with the shipped tuning, the chase camera, and the autopilot.
#include <string>

#include "tests/support/app_fixture.hpp"

namespace sy::test {

inline std::string car_json(int vehicle = 0, bool active = true) {
    return R"({"name": "Car", "tag": "Player", "active": )" + std::string(active ? "true" : "false") + R"(, "components": [
        {"type": "Rigidbody", "mass": 1200, "angularDrag": 0.1, "centerOfMass": [0, -0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
        {"type": "VehicleController", "canControl": false, "wheelRadius": 0.4, "suspensionRest": 0.35, "suspensionTravel": 0.3,
         "wheelPositions": [[-0.85, 0, 1.35], [0.85, 0, 1.35], [-0.85, 0, -1.3], [0.85, 0, -1.3]],
         "suspensionStiffness": 200, "suspensionCompression": 8.5, "suspensionDamping": 14.1, "maxSuspensionForce": 300000,
         "wheelFriction": 2.0, "rollInfluence": 0.1, "airAutoLevel": true, "trackGravity": true, "brakeForce": 150},
        {"type": "VehicleModelBuilder", "vehicleIndex": )" + std::to_string(vehicle) + R"(},
        {"type": "VehicleNitro"}]})";
}

}  // namespace sy::test
