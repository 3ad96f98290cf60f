/*
 * Holds the Animator off until PlayAnimation, called by its registered name after startDelay,
 * enables it and plays stateName.
 */
#include "driving/dressing/delayed_animator_loop.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

void DelayedAnimatorLoop::start() {
    if (auto* a = game_object().get_component<Animator>()) a->set_enabled(false);
    // An interval of zero or less gives a single play.
    if (repeatInteval > 0.0f) invoke_repeating("PlayAnimation", startDelay, repeatInteval);
    else invoke("PlayAnimation", startDelay);
}

void DelayedAnimatorLoop::PlayAnimation() {
    auto* a = game_object().get_component<Animator>();
    if (!a) return;
    a->set_enabled(true);
    a->play(stateName);
}

}  // namespace sy
