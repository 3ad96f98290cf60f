/*
 * Polls the last used input device and switches a CanvasGroup between shown and hidden, writing to
 * it only when the answer changes.
 */
#include "platform/vehicle/on_screen_controls.hpp"

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas_group.hpp"

namespace sy {

void OnScreenControls::awake() {
    group_ = game_object().get_component<CanvasGroup>();
    if (!group_) group_ = game_object().add_component<CanvasGroup>();
    // Applied without comparing, since shown_ starts true before the group has been set to match.
    show(app().input().last_device() == InputDevice::Touch);
}

void OnScreenControls::update() {
    const bool touch = app().input().last_device() == InputDevice::Touch;
    if (touch != shown_) show(touch);
}

void OnScreenControls::show(bool on) {
    shown_ = on;
    if (!group_) return;
    group_->alpha = on ? 1.0f : 0.0f;
    group_->blocksRaycasts = on;
    group_->interactable = on;
}

}  // namespace sy
