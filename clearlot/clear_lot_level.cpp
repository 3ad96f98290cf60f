/*
 * Registers a level's fields by name and checks a level for faults that would make it unplayable.
 * The check returns the first problem as text, or an empty string when it finds none. Cars are
 * compared as flat rectangles on the x/z plane, so height plays no part: one helper builds a
 * rectangle from a car and the other tests a pair.
 */
#include "clearlot/clear_lot_level.hpp"

#include <cmath>

#include "clearlot/lot_vehicle.hpp"
#include "clearlot/vehicle.hpp"
#include "platform/physics3d/collider3d.hpp"

namespace sy {

void ClearLotLevel::describe(Describe<ClearLotLevel>& d) {
    d.field("loopInTrack", &ClearLotLevel::loopInTrack)
        .field("exitPath", &ClearLotLevel::exitPath)
        .field("lotCars", &ClearLotLevel::lotCars)
        .field("vehicleWaypoints", &ClearLotLevel::vehicleWaypoints)
        .field("lotVehicleWaypoints", &ClearLotLevel::lotVehicleWaypoints);
}

namespace {

// A car's footprint on the ground: its centre, its two half axes.
struct Footprint {
    glm::vec2 centre, along, across;
};

Footprint footprint(const GameObject& car) {
    glm::vec3 size(0.9f, 0.6f, 1.8f);
    // A car without a BoxCollider keeps the default size, 0.9 wide and 1.8 long.
    if (const auto* box = car.get_component<BoxCollider>()) size = box->size * car.lossy_scale();
    const glm::vec3 f = car.forward(), r = car.right();
    return {{car.position().x, car.position().z}, glm::vec2(f.x, f.z) * (size.z * 0.5f), glm::vec2(r.x, r.z) * (size.x * 0.5f)};
}

// Two rectangles overlap unless one of their four edge directions separates them.
bool overlap(const Footprint& a, const Footprint& b) {
    const glm::vec2 d = b.centre - a.centre;
    for (glm::vec2 axis : {a.along, a.across, b.along, b.across}) {
        const float len = glm::length(axis);
        // An axis that points straight up has no length on the ground, and dividing by it would
        // give NaN.
        if (len < 1e-6f) continue;
        axis /= len;
        auto reach = [&](const Footprint& p) { return std::abs(glm::dot(p.along, axis)) + std::abs(glm::dot(p.across, axis)); };
        // Two parallel cars 0.9 wide reach 0.45 each sideways, so centres 1.0 apart are clear.
        // Edges that just touch count as clear too.
        if (std::abs(glm::dot(d, axis)) >= reach(a) + reach(b)) return false;
    }
    return true;
}

}  // namespace

std::string ClearLotLevel::check_loaded() const {
    if (exitPath.empty()) return "exitPath: the level has no gate (the exit path needs at least the gate as its last point)";
    if (lotVehicleWaypoints.empty()) return "lotVehicleWaypoints: the level has no route for the cars that leave through the gate";
    for (const Vehicle* traffic : game_object().get_components_in_children<Vehicle>(true))
        for (size_t i = 0; i < lotCars.size(); ++i)
            if (const LotVehicle* car = lotCars[i].get();
                car && overlap(footprint(car->game_object()), footprint(traffic->game_object())))
                return "lotCars: queue car " + std::to_string(i) + " (" + car->game_object().name + ") stands where the traffic car " +
                       traffic->game_object().name + " is";
    return {};
}

}  // namespace sy
