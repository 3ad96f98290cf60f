#include "driving/parking_hud.hpp"

#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"

namespace sy {

ParkingHud parking_hud(App& app) {
    ParkingHud hud;
    GameObject* controller = app.find_with_tag("GameController");
    hud.found = controller != nullptr;
    if (!controller) return hud;
    // Until the controller carries the references, the HUD objects are found by their names.
    hud.panel = app.find_by_path("Canvas/ParkingPanel");
    if (GameObject* f = app.find_by_path("Canvas/ParkingPanel/Fill")) hud.fill = f->get_component<Image>();
    for (int i = 0; i < 3; ++i)
        if (GameObject* l = app.find_by_path("Canvas/Lives/Life" + std::to_string(i))) hud.lifeSprites.push_back(l);
    return hud;
}

}  // namespace sy
