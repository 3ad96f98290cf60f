/*
 * Flags completion, then activates the completion object if its handle still resolves and shakes
 * its scale; describe() exposes both the object field and the operation under string names.
 */
#include "drawline/manager_game.hpp"

#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/tween/tweens.hpp"

namespace sy {

void ManagerGame::describe(Describe<ManagerGame>& d) {
    d.field("completeObject", &ManagerGame::completeObject).op("GameComplete", &ManagerGame::GameComplete);
}

void ManagerGame::GameComplete() {
    completed = true;
    if (GameObject* g = completeObject.get()) {
        g->set_active(true);
        // A short shake of the completion object.
        app().system<Tweens>().shake_scale(*g, 0.6f, 0.25f);
    }
}

}  // namespace sy
