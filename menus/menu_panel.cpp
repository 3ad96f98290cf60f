/*
 * Opens and closes a window by switching its object on and off; on_enable plays the pop-in,
 * however the object was activated.
 */
#include "menus/menu_panel.hpp"

#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"

namespace sy {

void MenuPanel::describe(Describe<MenuPanel>& d) {
    d.field("card", &MenuPanel::card)
        .field("popDuration", &MenuPanel::popDuration).op("Open", &MenuPanel::Open).op("Close", &MenuPanel::Close);
}

void MenuPanel::on_enable() {
    GameObject* c = card.get();
    if (!c || popDuration <= 0.0f) return;
    c->local_scale = glm::vec3(0.85f);
    // Unscaled time lets the pop-in run while game time is stopped; OutBack overshoots full size
    // slightly before settling.
    app().system<Tweens>().scale(*c, glm::vec3(1.0f), popDuration).set_ease(Ease::OutBack).set_unscaled(true);
}

void MenuPanel::Open() { game_object().set_active(true); }
void MenuPanel::Close() { game_object().set_active(false); }

}  // namespace sy
