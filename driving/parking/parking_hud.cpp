/*
 * Collects the parking HUD's objects into a plain struct, looked up afresh on each call. The
 * object tagged "GameController" decides the source: the references of its Vela_GameController, or
 * else fixed scene paths.
 */
#include "driving/parking/parking_hud.hpp"

#include "driving/level/vela_game_controller.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"

namespace sy {

ParkingHud parking_hud(App& app) {
    ParkingHud hud;
    GameObject* controller = app.find_with_tag("GameController");
    hud.found = controller != nullptr;
    if (!controller) return hud;
    if (auto* c = controller->get_component<Vela_GameController>()) {
        hud.panel = c->parkingPanel.get();
        hud.fill = c->parkingFill.get();
        // An entry may be null; it is kept so that each icon's index still matches its life.
        for (const auto& h : c->lifeSprites) hud.lifeSprites.push_back(h.get());
        return hud;
    }
    // A scene with another controller (a test bench, a tutorial) names its parking HUD objects instead.
    hud.panel = app.find_by_path("Canvas/ParkingPanel");
    if (GameObject* f = app.find_by_path("Canvas/ParkingPanel/Fill")) hud.fill = f->get_component<Image>();
    for (int i = 0; i < 3; ++i)
        if (GameObject* l = app.find_by_path("Canvas/Lives/Life" + std::to_string(i))) hud.lifeSprites.push_back(l);
    return hud;
}

}  // namespace sy
