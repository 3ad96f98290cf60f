/*
 * Copies two steering helper strengths into the VehicleController of a player body that enters the
 * trigger; other colliders, and bodies without that component, are left alone.
 */
#include "driving/car/vehicle_values_changer.hpp"

#include "driving/car/player_body.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void VehicleValuesChanger::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, tagToCompare)) return;
    auto* car = body_root(other).get_component<VehicleController>();
    if (!car) return;
    car->steering_helper_linear_strength = steeringHelperLinearStrength;
    car->steering_helper_angular_strength = steeringHelperAngularStrength;
}

}  // namespace sy
