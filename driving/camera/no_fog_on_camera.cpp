/*
 * Swaps the renderer's shared fog switch for AllowFog before rendering and puts the saved value
 * back afterwards.
 */
#include "driving/camera/no_fog_on_camera.hpp"

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void NoFogOnCamera::on_pre_render() {
    auto& fog = app().system<Renderer>().settings().fog;
    saved_ = fog.enabled;
    fog.enabled = AllowFog;
}

void NoFogOnCamera::on_post_render() { app().system<Renderer>().settings().fog.enabled = saved_; }

}  // namespace sy
