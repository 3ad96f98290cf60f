/*
 * Each late update projects a world point through the main camera and moves the element there,
 * after optionally rescaling it. Nothing changes when the camera, the RectTransform or its canvas
 * is absent.
 */
#include "platform/ui/world_anchor.hpp"

#include <glm/geometric.hpp>

#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void WorldAnchor::describe(Describe<WorldAnchor>& d) {
    d.field("worldPoint", &WorldAnchor::worldPoint).field("unitsPerWorldUnit", &WorldAnchor::unitsPerWorldUnit);
}

void WorldAnchor::late_update() {
    Camera* cam = Camera::main(app());
    auto* rt = game_object().get_component<RectTransform>();
    if (!cam || !rt) return;
    app().system<UiSystem>().layout();
    const Canvas* canvas = rt->canvas();
    if (!canvas) return;
    if (unitsPerWorldUnit > 0.0f) {
        // Pixels one world unit spans on screen now, in canvas units.
        const glm::vec3 a = cam->world_to_screen_point(worldPoint);
        const glm::vec3 b = cam->world_to_screen_point(worldPoint + glm::vec3(1.0f, 0.0f, 0.0f));
        const float px = glm::length(glm::vec2(b.x - a.x, b.y - a.y));
        // If a world unit spans 100 pixels, the canvas scale factor is 2 and unitsPerWorldUnit is
        // 25, s is 100 / 2 / 25 = 2. A scale factor of zero gives 1 instead of a division by zero.
        const float s = canvas->scale_factor() > 0.0f ? px / canvas->scale_factor() / unitsPerWorldUnit : 1.0f;
        game_object().local_scale = glm::vec3(s, s, 1.0f);
        // The scale has just changed, so the layout runs again before the element is positioned.
        app().system<UiSystem>().layout();
    }
    const glm::vec3 p = cam->world_to_screen_point(worldPoint);
    rt->set_screen_position({p.x, p.y});
}

}  // namespace sy
