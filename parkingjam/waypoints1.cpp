/*
 * Falls back to the walker's own position when the player handle yields null.
 */
#include "parkingjam/waypoints1.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

glm::vec3 Waypoints1::MeasuredPosition() const {
    if (GameObject* p = player.get()) return p->position();
    return game_object().position();
}

}  // namespace sy
