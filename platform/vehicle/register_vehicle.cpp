/*
 * Adds the vehicle behaviours to the type registry, each under a string name.
 */
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/gear_indicator.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

void register_vehicle_types(TypeRegistry& types) {
    // The name is a separate literal, so renaming a C++ class does not change the name it is
    // registered under.
    types.add<VehicleController>("VehicleController");
    types.add<AIDriver>("AIDriver");
    types.add<WaypointPath>("WaypointPath");
    types.add<ChaseCamera>("ChaseCamera");
    types.add<GearIndicator>("GearIndicator");
    types.add<OnScreenControls>("OnScreenControls");
}

}  // namespace sy
