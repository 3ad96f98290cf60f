/*
 * Reads and sets an object's place in screen pixels through the centre of its laid-out rectangle,
 * or through its world position when it has no RectTransform.
 */
#include "core/ui_position.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

namespace {
float pixels_per_unit(const RectTransform& rt) {
    const Canvas* c = rt.canvas();
    // The fallback of 1 keeps the caller's division valid. At scale 2, a move of 100 pixels
    // becomes 50 canvas units.
    return c && c->scale_factor() > 0.0f ? c->scale_factor() : 1.0f;
}
}  // namespace

glm::vec2 ui_screen_position(const GameObject& object) {
    if (const auto* rt = object.get_component<RectTransform>()) return rt->screen_rect().center();
    const glm::vec3 p = object.position();
    return {p.x, p.y};
}

void set_ui_screen_position(GameObject& object, glm::vec2 screen) {
    if (const auto* rt = object.get_component<RectTransform>()) {
        // The offset moves the element in canvas units on top of its layout.
        const glm::vec2 delta = (screen - rt->screen_rect().center()) / pixels_per_unit(*rt);
        object.local_position.x += delta.x;
        object.local_position.y += delta.y;
        return;
    }
    object.set_position({screen.x, screen.y, object.position().z});
}

}  // namespace sy
