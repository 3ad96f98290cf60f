/*
 * Turns pointer events and interactability into a tint on the target graphic. The pointer handlers
 * only keep press and hover counts; state() works the state out afresh from those counts and
 * is_interactable(), and late_update() writes the matching colour. Enabling registers a focusable
 * control with UiFocus, and disabling takes it out again.
 */
#include "platform/ui/selectable.hpp"

#include "platform/scene/app.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void Selectable::describe(Describe<Selectable>& d) {
    d.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("colorMultiplier", &Selectable::colorMultiplier)
        .field("mainAction", &Selectable::mainAction)
        .field("focusable", &Selectable::focusable)
        .op("set_interactable", &Selectable::set_interactable);
}

void Selectable::awake() {
    app().system<UiSystem>();
    if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>()->stretch();
}

void Selectable::on_enable() {
    if (focusable) app().system<UiFocus>().add(this);
    late_update();
}

void Selectable::on_disable() {
    if (UiFocus* f = app().find_system<UiFocus>()) f->remove(this);
    // An up or exit may still arrive for a press or hover begun before this; the handlers stop at
    // zero, so it cannot drive a count negative.
    press_count_ = 0;
    hover_count_ = 0;
    if (Graphic* g = target()) g->tint = Color::white();
}

// Walks from this object to the root. An enabled group's own `interactable` is tested before its
// ignoreParentGroups, so a forbidding group wins, while a permitting one that ignores its parents
// ends the walk.
bool Selectable::is_interactable() const {
    if (!interactable || !is_active_and_enabled()) return false;
    for (const GameObject* o = &game_object(); o; o = o->parent()) {
        for (auto* g : o->get_components<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// The order is the priority: a control both pressed and hovered shows as Pressed.
Selectable::State Selectable::state() const {
    if (!is_interactable()) return State::Disabled;
    if (press_count_ > 0) return State::Pressed;
    if (hover_count_ > 0) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return game_object().get_component<Graphic>();
}

void Selectable::late_update() {
    Graphic* g = target();
    if (!g) return;
    Color c = normalColor;
    switch (state()) {
    case State::Normal: c = normalColor; break;
    case State::Highlighted: c = highlightedColor; break;
    case State::Pressed: c = pressedColor; break;
    case State::Disabled: c = disabledColor; break;
    }
    // Capped at 1 after multiplying: with a multiplier of 2, 0.784 becomes 1, and a disabled alpha
    // of 0.5 becomes opaque.
    g->tint = {std::min(1.0f, c.r * colorMultiplier), std::min(1.0f, c.g * colorMultiplier),
               std::min(1.0f, c.b * colorMultiplier), std::min(1.0f, c.a * colorMultiplier)};
}

void Selectable::on_pointer_down(const PointerEvent&) {
    ++press_count_;
    late_update();
}

void Selectable::on_pointer_up(const PointerEvent&) {
    if (press_count_ > 0) --press_count_;
    late_update();
}

// Unlike a press, a hover shows its colour only at the next late_update().
void Selectable::on_pointer_enter(const PointerEvent&) { ++hover_count_; }

void Selectable::on_pointer_exit(const PointerEvent&) {
    if (hover_count_ > 0) --hover_count_;
}

}  // namespace sy
