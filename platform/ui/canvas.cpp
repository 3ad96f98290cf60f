/*
 * Enters the canvas in the UI system while it is enabled, and works out the scale for a screen
 * size from the reference turned to the screen's orientation.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/app.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("raycastEnabled", &Canvas::raycastEnabled);
}

void Canvas::awake() { app().system<UiSystem>(); }
void Canvas::on_enable() { app().system<UiSystem>().add_canvas(this); }
void Canvas::on_disable() {
    if (UiSystem* ui = app().find_system<UiSystem>()) ui->remove_canvas(this);
}

glm::vec2 Canvas::reference_for(glm::vec2 screen) const {
    glm::vec2 ref = referenceResolution;
    const bool ref_landscape = ref.x >= ref.y;
    const bool screen_landscape = screen.x >= screen.y;
    // A square counts as landscape on either side.
    if (ref_landscape != screen_landscape) std::swap(ref.x, ref.y);
    return ref;
}

float Canvas::scale_for(glm::vec2 screen) const {
    const glm::vec2 ref = reference_for(screen);
    // Sizes of 0 have no usable logarithm, and size_for() divides by the result.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(screen.x / ref.x);
    const float lh = std::log2(screen.y / ref.y);
    // For a 3840x1080 screen, a 1920x1080 reference and a match of 0.5, the logarithms 1 and 0
    // blend to 0.5, a scale of about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace sy
