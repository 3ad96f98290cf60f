/*
 * Once StartLerping has enabled it, update() blends the field of view over one second of summed
 * frame time, with timer as the blend factor.
 */
#include "driving/camera/camera_setting.hpp"

#include <algorithm>

#include "platform/scene/app.hpp"

namespace sy {

void CameraSetting::on_enable() {
    timer = 0.0f;
    lerpingEnabled = false;
}

void CameraSetting::StartLerping(float start, float end, bool enable) {
    StartVal = start;
    EndVal = end;
    lerpingEnabled = enable;
}

void CameraSetting::update() {
    if (!lerpingEnabled) return;
    Camera* cam = levelCam.get();
    if (!cam) return;
    const float t = std::clamp(timer, 0.0f, 1.0f);
    cam->fieldOfView = StartVal + (EndVal - StartVal) * t;
    // Advanced after use, so a fresh run shows StartVal first; at 0.5, 16 to 22 gives 19.
    timer += app().time().delta_time;
    if (cam->fieldOfView == EndVal) {
        lerpingEnabled = false;
        timer = 0.0f;
    }
}

}  // namespace sy
