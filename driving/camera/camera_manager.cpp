/*
 * Sets the main camera's orthographic size from the screen's aspect ratio, and leaves it alone if
 * there is no camera or the screen has no size yet.
 */
#include "driving/camera/camera_manager.hpp"

#include "platform/device/device.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void CameraManager::SetRatio() {
    GameObject* main = app().find_with_tag("MainCamera");
    Camera* cam = main ? main->get_component<Camera>() : nullptr;
    const Device& d = app().device();
    if (!cam || d.screen_width() <= 0 || d.screen_height() <= 0) return;
    const float aspect = static_cast<float>(d.screen_width()) / static_cast<float>(d.screen_height());
    // On a 1920 x 1080 screen 1920 / 1.778 / 200 gives 5.4; a 4:3 screen gives 7.2.
    cam->orthographicSize = horizontalResolution / aspect / 200.0f;
}

}  // namespace sy
