/*
 * Gathers the tagged objects once at start, then fires one animator trigger on those that still
 * exist when the player's car enters. It then deactivates its own object, so the group starts
 * once.
 */
#include "driving/stunts/mechanic_controller.hpp"

#include "driving/car/player_body.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

void MechanicController::start() {
    mech.clear();
    for (GameObject* g : app().find_objects_with_tag("Mechanic")) mech.emplace_back(g);
}

void MechanicController::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other)) return;
    for (auto& h : mech)
        if (GameObject* g = h.get())
            if (auto* a = g->get_component<Animator>()) a->set_trigger("Trigger");
    game_object().set_active(false);
}

}  // namespace sy
