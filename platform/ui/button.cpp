#include "platform/ui/button.hpp"

namespace sy {

void Button::describe(Describe<Button>& d) {
    d.inherit<Selectable>()
        .field("onClick", &Button::onClick)
        .field("onPointerDown", &Button::onPointerDown)
        .field("onPointerUp", &Button::onPointerUp)
        .op("Click", &Button::on_pointer_click);
}

void Button::on_pointer_click() {
    if (!is_interactable()) return;
    onClick.invoke();
}

void Button::on_pointer_down(const PointerEvent& e) {
    if (!is_interactable()) return;
    Selectable::on_pointer_down(e);
    onPointerDown.invoke();
}

void Button::on_pointer_up(const PointerEvent& e) {
    // A press taken while interactable always gets its release, so a held control never sticks.
    if (press_count_ == 0) return;
    Selectable::on_pointer_up(e);
    onPointerUp.invoke();
}

}  // namespace sy
