/*
 * When the player's car enters, switches the listed bodies from kinematic to gravity and wakes
 * them; handles that no longer resolve are skipped.
 */
#include "driving/stunts/gravity_activator.hpp"

#include "driving/car/player_body.hpp"

namespace sy {

void GravityActivator::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, tagToCompare)) return;
    for (auto& h : objectsToActivateGravityUpon)
        if (Rigidbody* body = h.get()) {
            body->set_kinematic(false);
            body->set_use_gravity(true);
            body->wake_up();
        }
}

}  // namespace sy
