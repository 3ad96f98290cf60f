#pragma once
// Sets the playback speed of its object's animation.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

class AnimatorSpeedController : public Behaviour {
public:
    static void describe(Describe<AnimatorSpeedController>& d) { d.field("speed", &AnimatorSpeedController::speed); }
    float speed = 1.0f;
    void start() override {
        if (auto* a = game_object().get_component<Animator>()) a->set_speed(speed);
    }
};

}  // namespace sy
