#include "core/royal_collecting_animation.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/common.hpp>

#include "core/royal_collecting_controller.hpp"
#include "core/royal_item_displayer.hpp"
#include "core/ui_position.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/run_random.hpp"
#include "platform/ui/image.hpp"

namespace sy {

void RoyalCollectingAnimation::describe(Describe<RoyalCollectingAnimation>& d) {
    using A = RoyalCollectingAnimation;
    d.field("moveUpFactor", &A::moveUpFactor)
        .field("_moveHorizontalFactor", &A::_moveHorizontalFactor)
        .field("_scaleDiminutionFactor", &A::_scaleDiminutionFactor)
        .field("_expansionDuration", &A::_expansionDuration)
        .field("_animationSpeed", &A::_animationSpeed)
        .field("_image", &A::_image)
        .field("_playSoundMode", &A::_playSoundMode)
        .field("_expansionMode", &A::_expansionMode);
}

void RoyalCollectingAnimation::Initialize(GameObject& destination, GameObject& parent, const glm::vec3& localPosition,
                                          const glm::vec3& localScale, PLAY_SOUND_MODE playSoundMode,
                                          EXPANSION_MODE expansionMode, RoyalCollectingController& collectingEffectController) {
    _itemDisplayerTransform = destination.handle();
    _itemDisplayer = Handle<RoyalItemDisplayer>(destination.get_component<RoyalItemDisplayer>());
    GameObject& self = game_object();
    // The parent is set first because the position and scale below are relative to it. Setting
    // both again also undoes the movement and shrinking of an earlier flight.
    self.set_parent(&parent, false);
    self.local_position = localPosition;
    self.local_scale = localScale;
    _playSoundMode = playSoundMode;
    _expansionMode = expansionMode;
    Royal_collectinController = Handle<RoyalCollectingController>(&collectingEffectController);
}

void RoyalCollectingAnimation::StartAnimation() {
    _animationRunning = true;
    if (Image* img = _image.get()) img->set_enabled(true);
    // Drops a flight still under way, so two routines do not move the same coin.
    stop_all_routines();
    start_routine(Flight());
}

Routine RoyalCollectingAnimation::Flight() {
    GameObject& self = game_object();
    const float dt = app().time().fixed_delta_time;

    // Pop-out: a random direction, slowing down exponentially.
    float t = 0.0f;
    float s = 1.0f;
    if (_playSoundMode == PLAY_SOUND_MODE::Start_Beginning)
        if (auto* c = Royal_collectinController.get()) c->PlayCollectingSound();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto& rng = run_random(app());
    const float x = (unit(rng) - 0.5f) * _moveHorizontalFactor;
    const float y = _expansionMode == EXPANSION_MODE::Going_Up ? moveUpFactor : (unit(rng) - 0.5f) * moveUpFactor;
    while (t < _expansionDuration) {
        co_await next_fixed_step();
        t += dt * _animationSpeed;
        if (_expansionMode == EXPANSION_MODE::Going_Up) self.local_position += glm::vec3(x, y * s, 0.0f);
        else self.local_position += glm::vec3(x * s, y * s, 0.0f);
        s = std::exp(-4.0f * t / _expansionDuration);
    }

    // Fly-in to the counter, wherever it is now.
    t = 0.0f;
    const glm::vec2 start = ui_screen_position(self);
    const glm::vec3 target_scale = self.local_scale / _scaleDiminutionFactor;
    while (t < 1.0f) {
        co_await next_fixed_step();
        t += dt * _animationSpeed;
        const float k = std::clamp(t, 0.0f, 1.0f);
        if (GameObject* dest = _itemDisplayerTransform.get()) set_ui_screen_position(self, glm::mix(start, ui_screen_position(*dest), k));
        self.local_scale = glm::mix(self.local_scale, target_scale, k);
    }

    if (_playSoundMode == PLAY_SOUND_MODE::End_The_Collect) {
        if (auto* c = Royal_collectinController.get()) c->PlayCollectingSound();
        app().destroy(&self);
    }
    if (auto* counter = _itemDisplayer.get()) counter->AddItem(1);
    _animationRunning = false;
    if (Image* img = _image.get()) img->set_enabled(false);
}

}  // namespace sy
