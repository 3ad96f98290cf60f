/*
 * Names the level's fields for loading and refuses a level that lacks a gate or a way out,
 * returning the first problem as text and an empty string when there is none.
 */
#include "clearlot/clear_lot_level.hpp"

#include "clearlot/lot_vehicle.hpp"

namespace sy {

void ClearLotLevel::describe(Describe<ClearLotLevel>& d) {
    d.field("loopInTrack", &ClearLotLevel::loopInTrack)
        .field("exitPath", &ClearLotLevel::exitPath)
        .field("lotCars", &ClearLotLevel::lotCars)
        .field("vehicleWaypoints", &ClearLotLevel::vehicleWaypoints)
        .field("lotVehicleWaypoints", &ClearLotLevel::lotVehicleWaypoints);
}

std::string ClearLotLevel::check_loaded() const {
    // Only emptiness is tested; LotVehicle skips points that are missing.
    if (exitPath.empty()) return "exitPath: the level has no gate (the exit path needs at least the gate as its last point)";
    if (lotVehicleWaypoints.empty()) return "lotVehicleWaypoints: the level has no route for the cars that leave through the gate";
    return {};
}

}  // namespace sy
