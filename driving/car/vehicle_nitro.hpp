#pragma once
// The boost on the car: while NOS is set and the car is below maxVelocity, a push along the car's forward
// axis every physics step, after-burner flames and the boost sound.
#include <functional>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Rigidbody;

class VehicleNitro : public Behaviour {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float forceValue = 10.0f;
    float maxVelocity = 50.0f;
    std::string key = "N";  // not read: the tank's keys start the boost
    std::vector<Handle<GameObject>> AfterBurnerEffects;  // objects with particle effects
    bool NOS = false;
    Handle<GameObject> nitroAudioSource;  // an object with the boost sound's AudioSource
    // Called at the start of every physics step with the boost about to act; a recorder keeps it, a replay
    // puts in the recorded one.
    std::function<void(bool& nos)> nos_hook;

    static void describe(Describe<VehicleNitro>& d);
    void awake() override;
    void fixed_update() override;
    // A timed boost (a boost pad): ends after `duration`, replacing the end of an earlier one.
    void ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain);
    void EndTimedNitro() { NOS = false; }
    bool flames_on() const;

private:
    void set_flames(bool on);
    Rigidbody* m_rigidBody = nullptr;
};

template <>
struct EnumTraits<VehicleNitro::Mode> {
    static constexpr std::array names{"Acceleration", "Impulse"};
};

}  // namespace sy
