#pragma once
// The parking HUD of the level controller, as the bay and the obstacles use it: the panel shown while the
// car is in the bay, the bay bar and the life icons.
#include <vector>

#include "platform/scene/game_object.hpp"

namespace sy {

class App;
class Image;

struct ParkingHud {
    GameObject* panel = nullptr;
    Image* fill = nullptr;
    std::vector<GameObject*> lifeSprites;
    bool found = false;  // a level controller is in the scene
};

ParkingHud parking_hud(App& app);

}  // namespace sy
