/*
 * Draws a texture supplied from outside, or a flat colour when there is none, as one quad over the
 * whole rectangle.
 */
#include "platform/ui/raw_image.hpp"

#include "platform/ui/rect_transform.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void RawImage::describe(Describe<RawImage>& d) {
    d.inherit<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

void RawImage::populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) {
    const Color c = drawn_color(alpha);
    if (c.a <= 0.0f) return;
    UiQuadStyle style;
    if (texture && texture->gl_texture) {
        style.mode = 1;
        style.texture = ui.textures().external(texture->gl_texture, texture->width, texture->height);
    }
    const glm::vec2 size = rt.size();
    // uvRect holds a corner and a size, not two corners: (0.5, 0, 0.5, 1) runs u from 0.5 to 1,
    // the right half.
    list.quad(rt.to_screen(), {0.0f, 0.0f}, size, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, c, style,
              {0.0f, 0.0f}, size);
}

}  // namespace sy
