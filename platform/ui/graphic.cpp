/*
 * Gives a drawable element a rectangle when it wakes and works out the colour it is drawn in.
 */
#include "platform/ui/graphic.hpp"

#include "platform/scene/app.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void Graphic::describe(Describe<Graphic>& d) {
    d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::awake() {
    app().system<UiSystem>();
    // A graphic without a rectangle of its own fills its parent's.
    if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>()->stretch();
}

RectTransform* Graphic::rect_transform() const { return game_object().get_component<RectTransform>(); }

// Leaves color and tint unchanged: alpha 0.8 with tint alpha 0.5 and inherited alpha 0.5 gives
// 0.2.
Color Graphic::drawn_color(float inherited_alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * inherited_alpha};
}

}  // namespace sy
