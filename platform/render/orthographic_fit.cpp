/*
 * Rewrites the camera's size and x-y position from the rectangle on awake and again in each late
 * update, so values set elsewhere do not last; z is left alone.
 */
#include "platform/render/orthographic_fit.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void OrthographicFit::describe(Describe<OrthographicFit>& d) {
    d.field("center", &OrthographicFit::center).field("size", &OrthographicFit::size);
}

void OrthographicFit::awake() { fit(); }
void OrthographicFit::late_update() { fit(); }

float OrthographicFit::half_height_for(glm::vec2 size, float aspect) {
    if (aspect <= 0.0f) return size.y * 0.5f;
    // The larger need wins: 16 by 9 at aspect 1 needs 4.5 for height and 8 for width, giving 8.
    return std::max(size.y * 0.5f, size.x * 0.5f / aspect);
}

void OrthographicFit::fit() {
    Camera* cam = game_object().get_component<Camera>();
    if (!cam || !cam->orthographic) return;
    cam->orthographicSize = half_height_for(size, cam->aspect());
    game_object().local_position.x = center.x;
    game_object().local_position.y = center.y;
}

}  // namespace sy
