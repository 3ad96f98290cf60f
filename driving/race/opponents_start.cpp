/*
 * Copies the player's can_control to the computer cars on each update, so cars that appear during
 * the countdown are held too. Once it is true they are released and this component switches itself
 * off.
 */
#include "driving/race/opponents_start.hpp"

#include "platform/scene/app.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/waypoint_path.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void OpponentsStart::update() {
    VehicleController* player = VehicleSettings::of(app()).active_player.get();
    const bool go = player && player->can_control;
    for (AIDriver* ai : app().find_objects_of_type<AIDriver>())
        if (auto* car = ai->game_object().get_component<VehicleController>()) car->SetCanControl(go);
    if (go) set_enabled(false);
}

}  // namespace sy
