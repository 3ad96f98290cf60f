/*
 * Clears the swipe manager's swipingEnabled when the panel is enabled and sets it when disabled,
 * if a manager exists.
 */
#include "parkingjam/powerups_panel_mgr.hpp"

#include "parkingjam/swipe_manager.hpp"

namespace sy {

void PowerupsPanelMgr::on_enable() {
    if (SwipeManager* sm = SwipeManager::instance()) sm->swipingEnabled = false;
}

void PowerupsPanelMgr::on_disable() {
    if (SwipeManager* sm = SwipeManager::instance()) sm->swipingEnabled = true;
}

}  // namespace sy
