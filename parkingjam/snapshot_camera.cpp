#include "parkingjam/snapshot_camera.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void SnapshotCamera::describe(Describe<SnapshotCamera>& d) {
    d.field("snapCam", &SnapshotCamera::snapCam)
        .field("resWidth", &SnapshotCamera::resWidth)
        .field("resHeight", &SnapshotCamera::resHeight)
        .op("TakeSnapshot", &SnapshotCamera::TakeSnapshot);
}

void SnapshotCamera::awake() {
    if (!snapCam) snapCam = game_object().get_component_in_children<Camera>(true);
}

void SnapshotCamera::TakeSnapshot() {
    Camera* cam = snapCam.get();
    if (!cam) return;
    cam->set_enabled(true);
    if (!cam->enabled()) return;
    // The picture lives in the camera's target texture, which the revive panel's raw image shows; the
    // texture of our own is the size the snapshot is taken at.
    snapshot = std::make_shared<RenderTexture>(resWidth, resHeight);
    if (!cam->targetTexture) cam->targetTexture = snapshot;
    cam->render();
    cam->set_enabled(false);
}

}  // namespace sy
