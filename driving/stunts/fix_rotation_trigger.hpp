#pragma once
// Asks the passing player car to turn itself for the landing ahead.
#include "platform/scene/behaviour.hpp"

namespace sy {

class FixRotationTrigger : public Behaviour {
public:
    static void describe(Describe<FixRotationTrigger>&) {}
    void on_trigger_enter(Collider3D& other) override;
};

}  // namespace sy
