#pragma once
// Scene-wide 2D physics settings, applied when the object wakes: gravity, whether queries see triggers,
// and layer pairs that never collide (the collision matrix).
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Physics2DSettings : public Behaviour {
public:
    static void describe(Describe<Physics2DSettings>& d);
    glm::vec2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    int velocityIterations = 8;
    int positionIterations = 3;
    // Sweeps that stop fast bodies passing through thin ones. Off, bodies move in plain steps, which
    // is far cheaper when a body with hundreds of shapes rests on the ground.
    bool continuousPhysics = true;
    // Each entry is "LayerA|LayerB".
    std::vector<std::string> ignoreLayerCollisions;

    void awake() override;
};

}  // namespace sy
