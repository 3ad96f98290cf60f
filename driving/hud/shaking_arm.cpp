/*
 * Starts a scale shake on each enabling and switches its own object off 0.65 s later.
 */
#include "driving/hud/shaking_arm.hpp"

#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"

namespace sy {

void ShakingArm::on_enable() {
    app().system<Tweens>().shake_scale(game_object(), 0.6f, 0.75f, 10, 30.0f, true);
    invoke("Hide", 0.65f);
}

void ShakingArm::Hide() { game_object().set_active(false); }

}  // namespace sy
