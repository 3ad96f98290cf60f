/*
 * Turns an image's settings into a single quad. The rectangle is first fitted to the picture's
 * proportions if asked, then cut or given a radial sweep for a partial fill, and handed to the
 * draw list in local coordinates with the transform to the screen.
 */
#include "platform/ui/image.hpp"

#include <algorithm>

#include <glm/gtc/constants.hpp>

#include "platform/ui/rect_transform.hpp"
#include "platform/ui/texture_cache.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void Image::describe(Describe<Image>& d) {
    d.inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("cornerRadius", &Image::cornerRadius)
        .field("preserveAspect", &Image::preserveAspect)
        .op("set_fill_amount", &Image::set_fill_amount)
        .op("set_sprite", &Image::set_sprite);
}

void Image::set_fill_amount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

void Image::populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) {
    const Color c = drawn_color(alpha);
    if (c.a <= 0.0f) return;
    glm::vec2 size = rt.size();
    glm::vec2 origin{0.0f};
    UiQuadStyle style;
    if (!sprite.empty()) {
        style.mode = 1;
        style.texture = ui.textures().picture(sprite);
        if (preserveAspect)
            if (const UiTexture* t = ui.textures().get(style.texture); t && t->width > 0 && t->height > 0 && size.x > 0 && size.y > 0) {
                const float pic = static_cast<float>(t->width) / static_cast<float>(t->height);
                // The side that would overflow is reduced: a square picture in 200 by 100 becomes
                // 100 by 100. The pivot shares out the spare room, so a centred one starts it at x
                // 50.
                const glm::vec2 fitted = size.x / size.y > pic ? glm::vec2(size.y * pic, size.y) : glm::vec2(size.x, size.x / pic);
                origin = (size - fitted) * rt.pivot;
                size = fitted;
            }
    }
    // At most half the shorter side: a radius of 20 on 60 by 24 becomes 12.
    style.radius_px = std::min({cornerRadius, size.x * 0.5f, size.y * 0.5f});
    glm::vec2 r0 = origin, r1 = origin + size, uv0{0, 0}, uv1{1, 1};
    if (type == ImageType::Filled) {
        // Clamped again because fillAmount can be set without set_fill_amount.
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            // Rectangle and texture coordinates are cut alike, so the picture is cropped, not
            // squeezed: a quarter of 200 from the right spans x 150 to 200 and u 0.75 to 1.
            if (fillOrigin == Right) {
                r0.x = r1.x - size.x * f;
                uv0.x = 1.0f - f;
            } else {
                r1.x = r0.x + size.x * f;
                uv1.x = f;
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin == Top) {
                r0.y = r1.y - size.y * f;
                uv0.y = 1.0f - f;
            } else {
                r1.y = r0.y + size.y * f;
                uv1.y = f;
            }
            break;
        case FillMethod::Radial360: {
            const float pi = glm::pi<float>();
            static constexpr float starts[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left, in half turns
            style.radial_amount = f;
            // An origin out of range takes the nearest entry: 7 counts as 3, left.
            style.radial_start = starts[std::clamp(fillOrigin, 0, 3)] * pi;
            style.clockwise = fillClockwise;
            break;
        }
        }
    }
    // The uncut origin and size go along with the cut corners.
    list.quad(rt.to_screen(), r0, r1, uv0, uv1, c, style, origin, size);
}

}  // namespace sy
