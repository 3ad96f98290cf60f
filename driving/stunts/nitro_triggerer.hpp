#pragma once
// A boost pad: driving over it fires a short boost on the player's car without using the tank.
#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioSource;

class NitroTriggerer : public Behaviour {
public:
    float forceAmount = 70.0f;
    float durationOfNitro = 1.5f;
    static void describe(Describe<NitroTriggerer>& d) {
        d.field("forceAmount", &NitroTriggerer::forceAmount).field("durationOfNitro", &NitroTriggerer::durationOfNitro);
    }
    void start() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;

private:
    void show(bool on);
    AudioSource* thisAudioSource = nullptr;
};

}  // namespace sy
