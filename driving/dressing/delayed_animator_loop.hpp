#pragma once
// Plays an animation state again and again with a pause between the plays (a sign that wobbles now and then).
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class DelayedAnimatorLoop : public Behaviour {
public:
    static void describe(Describe<DelayedAnimatorLoop>& d) {
        d.field("stateName", &DelayedAnimatorLoop::stateName)
            .field("startDelay", &DelayedAnimatorLoop::startDelay)
            .field("repeatInteval", &DelayedAnimatorLoop::repeatInteval)
            .op("PlayAnimation", &DelayedAnimatorLoop::PlayAnimation);
    }
    std::string stateName;
    float startDelay = 1.0f;
    float repeatInteval = 1.0f;

    void start() override;
    void PlayAnimation();
};

}  // namespace sy
