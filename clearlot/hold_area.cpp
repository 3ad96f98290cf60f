/*
 * Merges fingers and a key into one held state and fires onHold only when that state flips.
 * Pointer events and update change the inputs, then refresh compares the result with held_.
 * Disabling clears both inputs and so reports 0 if the area was held.
 */
#include "clearlot/hold_area.hpp"

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void HoldArea::describe(Describe<HoldArea>& d) { d.field("onHold", &HoldArea::onHold).field("key", &HoldArea::key); }

bool HoldArea::accepting() const { return app().time().time_scale > 0.0f; }

void HoldArea::update() {
    if (key.empty()) return;
    const Input& in = app().input();
    if (in.get_key_down(key) && accepting()) key_held_ = true;
    if (!in.get_key(key)) key_held_ = false;
    refresh();
}

void HoldArea::on_pointer_down(const PointerEvent& e) {
    if (!accepting()) return;
    fingers_.insert(e.pointer_id);
    refresh();
}

void HoldArea::on_pointer_up(const PointerEvent& e) {
    fingers_.erase(e.pointer_id);
    refresh();
}

void HoldArea::refresh() {
    const bool now = !fingers_.empty() || key_held_;
    if (now == held_) return;
    // Stored before the call, so a handler that leads back here sees the new state and does not
    // fire twice.
    held_ = now;
    onHold.invoke(now ? 1 : 0);
}

void HoldArea::let_go() {
    fingers_.clear();
    key_held_ = false;
    refresh();
}

void HoldArea::on_disable() { let_go(); }

void HoldArea::on_application_pause(bool) { let_go(); }

}  // namespace sy
