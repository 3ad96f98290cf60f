/*
 * Scrolls a billboard's texture step by step in an endless routine. Cycle counts seconds in
 * currentTime, and when stayTime is reached it moves the offset to the end of the current step, a
 * little per frame. Changes go through set_offset, which keeps currentOffset and the material
 * equal.
 */
#include "ads/banner_control.hpp"

#include <memory>

#include <algorithm>

#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void BannerControl::describe(Describe<BannerControl>& d) {
    d.field("stayTime", &BannerControl::stayTime)
        .field("currentTime", &BannerControl::currentTime)
        .field("count", &BannerControl::count)
        .field("texture", &BannerControl::texture)
        .field("nrOfParts", &BannerControl::nrOfParts)
        .field("currentPart", &BannerControl::currentPart)
        .field("currentOffset", &BannerControl::currentOffset)
        .field("waitPeriod", &BannerControl::waitPeriod);
}

void BannerControl::start() {
    // A stay below 0.1 s, including 0, becomes 10 s.
    if (stayTime < 0.1f) stayTime = 10.0f;
    // Its own copy of the material, so other renderers of the same material do not scroll with it.
    if (auto* r = game_object().get_component<MeshRenderer>())
        if (r->material) r->set_material(std::make_shared<Material>(*r->material));
    start_routine(Cycle());
}

void BannerControl::set_offset(float v) {
    currentOffset = v;
    if (auto* r = game_object().get_component<MeshRenderer>())
        if (r->material) r->material->textureOffset.y = v;
}

Routine BannerControl::Cycle() {
    co_await wait_seconds(waitPeriod);
    for (;;) {
        co_await wait_seconds(1.0);
        currentTime += 1.0f;
        if (currentTime < stayTime) continue;
        // Here currentPart runs from 1 to 4, giving targets 0.25, 0.5, 0.75 and 1.0. At 0.1 per
        // second one step takes about 2.5 s, and min stops it exactly at the target.
        const float target = static_cast<float>(currentPart) * 0.25f;
        while (currentOffset < target) {
            co_await next_frame();
            set_offset(std::min(target, currentOffset + 0.1f * app().time().delta_time));
        }
        currentTime = 0.0f;
        currentPart += 1;
        if (currentPart == 5) {
            // Offset 1.0 is one full texture height, which on a repeating texture looks the same
            // as 0, so the reset is not seen.
            set_offset(0.0f);
            currentPart = 1;
        }
    }
}

}  // namespace sy
