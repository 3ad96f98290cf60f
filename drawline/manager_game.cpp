#include "drawline/manager_game.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

void ManagerGame::describe(Describe<ManagerGame>& d) {
    d.field("completeObject", &ManagerGame::completeObject).op("GameComplete", &ManagerGame::GameComplete);
}

void ManagerGame::GameComplete() {
    completed = true;
    if (GameObject* g = completeObject.get()) {
        g->set_active(true);
        // A short shake of the completion object.
        g->local_scale = glm::vec3(1.15f);
    }
}

}  // namespace sy
