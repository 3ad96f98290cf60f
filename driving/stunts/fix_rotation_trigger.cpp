/*
 * Passes a player car's entry on to the EnforcedAntiRoll of the car's root object; a car without
 * that component drives through unchanged.
 */
#include "driving/stunts/fix_rotation_trigger.hpp"

#include "driving/car/enforced_anti_roll.hpp"
#include "driving/car/player_body.hpp"

namespace sy {

void FixRotationTrigger::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other)) return;
    if (auto* fixer = body_root(other).get_component<EnforcedAntiRoll>()) fixer->FixRotation();
}

}  // namespace sy
