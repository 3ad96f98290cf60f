#pragma once
// Objects that hang still until the player's car passes, then fall.
#include <string>
#include <vector>

#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class GravityActivator : public Behaviour {
public:
    static void describe(Describe<GravityActivator>& d) {
        d.field("tagToCompare", &GravityActivator::tagToCompare).field("objectsToActivateGravityUpon", &GravityActivator::objectsToActivateGravityUpon);
    }
    std::string tagToCompare = "Player";
    std::vector<Handle<Rigidbody>> objectsToActivateGravityUpon;

    void on_trigger_enter(Collider3D& other) override;
};

}  // namespace sy
