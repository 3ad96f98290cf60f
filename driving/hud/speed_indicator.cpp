/*
 * Finds the car through the "Player" tag, keeps a handle to it and writes its speed into the Text
 * on the same object.
 */
#include "driving/hud/speed_indicator.hpp"

#include <string>

#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void SpeedIndicator::awake() { textComponent = game_object().get_component<Text>(); }

void SpeedIndicator::update() {
    VehicleController* car = carController.get();
    if (!car) {
        // Tried again on each update until a car turns up, and again if the handle empties.
        if (GameObject* player = app().find_with_tag("Player")) carController = Handle<VehicleController>(player->get_component<VehicleController>());
        return;
    }
    speed = car->speed_kmh();
    // The text shows 1.2 times the stored speed without decimals: 50 reads as 60.
    if (textComponent) textComponent->set_text(std::to_string(static_cast<int>(speed * 1.2f)) + " <size=80>kmph</size>");
}

}  // namespace sy
