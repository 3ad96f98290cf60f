/*
 * Runs one routine from start() that activates the listed objects in turn, then destroys its own
 * object.
 */
#include "driving/hud/enable_components_in_order.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void EnableComponentsInOrder::start() { start_routine(ShowInOrder()); }

Routine EnableComponentsInOrder::ShowInOrder() {
    co_await wait_realtime(delayValue);
    for (size_t i = 0; i < componentsToEnableWithDelay.size(); ++i) {
        // Three objects at 0.02 s appear after about 0.02, 0.04 and 0.06 s.
        if (i > 0) co_await wait_realtime(delayValue);
        if (GameObject* g = componentsToEnableWithDelay[i].get()) g->set_active(true);
    }
    app().destroy(&game_object());
}

}  // namespace sy
