#pragma once
// Widens (or narrows) a camera's field of view smoothly between two values once asked to.
#include "platform/render/camera.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class CameraSetting : public Behaviour {
public:
    static void describe(Describe<CameraSetting>& d) {
        d.field("levelCam", &CameraSetting::levelCam)
            .field("StartVal", &CameraSetting::StartVal)
            .field("EndVal", &CameraSetting::EndVal)
            .field("timer", &CameraSetting::timer)
            .field("lerpingEnabled", &CameraSetting::lerpingEnabled);
    }
    Handle<Camera> levelCam;
    float StartVal = 16.0f;
    float EndVal = 22.0f;
    float timer = 0.0f;
    bool lerpingEnabled = false;

    void on_enable() override;
    void update() override;
    void StartLerping(float start, float end, bool enable);
};

}  // namespace sy
