#pragma once
// A plain speed boost on a car: for a while the car is held at the speed it had when the boost began plus
// a fixed extra, along its own forward axis, with its nitro particles shown. Nothing in the game starts
// it; a scene may bind ActivateNitro and ApplyInstantForce to its controls.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Rigidbody;

class PlayerNitro : public Behaviour {
public:
    std::vector<Handle<GameObject>> nitroParticles;
    float increaseInVelocity = 10.0f;
    float velocityBeforeNitro = 0.0f;
    bool activated = false;

    static void describe(Describe<PlayerNitro>& d);
    void awake() override;
    void update() override;

    // Boosts for `durationInSeconds` of game time; a second call replaces the end of the first.
    void ActivateNitro(float durationInSeconds, float increase);
    // An impulse of mass x fAmount along the car's forward axis.
    void ApplyInstantForce(float fAmount);
    void DeactivateNitro() { activated = false; }

private:
    Rigidbody* thisRb = nullptr;
};

}  // namespace sy
