#pragma once
// The look of a catalog vehicle, built from code: body, cabin and glass, trim, head and tail lights, four
// wheels. Meshes and materials on child objects only; no physics, so the same model serves the driving car
// and a menu display stand.
//
//   // Once, in code (a display stand swaps cars by building another one):
//   VehicleModel m = build_vehicle_model(app, stand_object, VehicleCatalog::shipped(app).at(i));
//   m.root        // the child "Model" holding everything; destroy it to remove the car
//   m.wheels[k]   // "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR": a driving car moves these
//   m.brake_lights // objects to switch on while braking
//
//   // Or in a scene file / vehicle template: {"type": "VehicleModelBuilder", "vehicleIndex": 3}
//   // builds the model when its object wakes (also in every copy made from a template).
//
// Units: metres, the car faces +z, its origin is the centre of the chassis box (kVehicleChassis), and the
// wheels at rest hang kVehicleSuspensionRest below the hardpoints, so the ground is at y = -0.75.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "core/vehicle_catalog.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class App;
class GameObject;

// Shared by every vehicle, so each level plays the same with any car.
inline constexpr glm::vec3 kVehicleChassis{1.8f, 0.7f, 4.0f};  // the collider box, full size
inline constexpr float kVehicleWheelRadius = 0.4f;
inline constexpr float kVehicleSuspensionRest = 0.35f;
// Front left, front right, rear left, rear right hardpoints, at the box's centre height.
inline constexpr std::array<glm::vec3, 4> kVehicleWheelPositions{
    glm::vec3{-0.85f, 0.0f, 1.35f}, glm::vec3{0.85f, 0.0f, 1.35f}, glm::vec3{-0.85f, 0.0f, -1.3f}, glm::vec3{0.85f, 0.0f, -1.3f}};

struct VehicleModel {
    GameObject* root = nullptr;
    std::array<GameObject*, 4> wheels{};
    std::vector<GameObject*> brake_lights;
};

VehicleModel build_vehicle_model(App& app, GameObject& parent, const VehicleSpec& entry);

// Builds the model of catalog entry `vehicleIndex` under its object when the object wakes, replacing a
// "Model" child left from the object it was copied from. On an object with a VehicleController it also
// hands over the wheels to move and the catalog's driving figures (top speed, engine force = mass x
// acceleration, steering lock from handling).
class VehicleModelBuilder : public Behaviour {
public:
    int vehicleIndex = 0;
    static void describe(Describe<VehicleModelBuilder>& d) {
        d.field("vehicleIndex", &VehicleModelBuilder::vehicleIndex).op("Rebuild", &VehicleModelBuilder::Rebuild);
    }
    void awake() override { Rebuild(); }
    void Rebuild();
    const VehicleModel& model() const { return model_; }

private:
    VehicleModel model_;
};

}  // namespace sy
