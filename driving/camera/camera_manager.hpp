#pragma once
// Fits an orthographic main camera to the screen's width: a wider screen shows the same width of world.
#include "platform/scene/behaviour.hpp"

namespace sy {

class CameraManager : public Behaviour {
public:
    static void describe(Describe<CameraManager>& d) {
        d.field("horizontalResolution", &CameraManager::horizontalResolution).op("SetRatio", &CameraManager::SetRatio);
    }
    float horizontalResolution = 1920.0f;

    void start() override { SetRatio(); }
    void SetRatio();
};

}  // namespace sy
