#pragma once
// Lets one camera (a map or a mirror view) draw with or without the scene's fog.
#include "platform/render/camera.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class NoFogOnCamera : public Behaviour, public CameraRenderListener {
public:
    static void describe(Describe<NoFogOnCamera>& d) { d.field("AllowFog", &NoFogOnCamera::AllowFog); }
    bool AllowFog = false;

    void on_pre_render() override;
    void on_post_render() override;

private:
    bool saved_ = false;
};

}  // namespace sy
