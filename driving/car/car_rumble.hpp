#pragma once
// A pad's rumble on a crash or a hard landing of the player's car, while the save record's vibration
// setting (`usevibration`) is on. A jolt is a change of the car's velocity within one physics step of more
// than `joltSpeed` m/s (a wall met at speed, a landing from high up); the rumble grows with it, up to full at
// `fullJolt`, and lasts `seconds`. A respawn (the car put somewhere else) is no jolt.
//
// On a scene object of a driving scene: {"type": "CarRumble"}.
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class CarRumble : public Behaviour {
public:
    float joltSpeed = 3.5f;   // m/s within one physics step
    float fullJolt = 12.0f;   // m/s: the strongest rumble
    float seconds = 0.3f;
    float cooldown = 0.4f;    // seconds before the next rumble

    static void describe(Describe<CarRumble>& d);
    void fixed_update() override;

    int rumbles() const { return rumbles_; }

private:
    bool has_last_ = false;
    glm::vec3 last_velocity_{0.0f};
    glm::vec3 last_position_{0.0f};
    double quiet_until_ = 0.0;
    int rumbles_ = 0;
};

}  // namespace sy
