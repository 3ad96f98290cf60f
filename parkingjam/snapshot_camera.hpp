#pragma once
// The pedestrian's own camera: takes one picture of the moment a vehicle hits it, for the revive panel.
#include "platform/scene/behaviour.hpp"
#include "platform/render/material.hpp"

namespace sy {

class Camera;

class SnapshotCamera : public Behaviour {
public:
    static void describe(Describe<SnapshotCamera>& d);
    Handle<Camera> snapCam;
    int resWidth = 256;
    int resHeight = 256;
    std::shared_ptr<RenderTexture> snapshot;

    void awake() override;
    void TakeSnapshot();
};

}  // namespace sy
