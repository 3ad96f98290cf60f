#include "platform/ui/ui_draw.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

namespace sy {

void UiDrawList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UiDrawList::quad(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, glm::vec2 uv0, glm::vec2 uv1, const Color& c,
                      const UiQuadStyle& style, glm::vec2 full_origin, glm::vec2 full_size) {
    if (c.a <= 0.0f) return;
    // Flat quads sample nothing, so they share any batch; a batch of only flat quads takes the next texture.
    if (batches.empty() || (style.mode != 0 && batches.back().texture != style.texture && batches.back().texture != 0)) {
        batches.push_back({style.mode != 0 ? style.texture : 0, static_cast<int>(indices.size()), 0});
    } else if (style.mode != 0 && batches.back().texture == 0) {
        batches.back().texture = style.texture;
    }
    const float sx = glm::length(glm::vec2(m[0])), sy = glm::length(glm::vec2(m[1]));
    const float radius = style.radius_px * std::min(sx, sy);
    const bool radial = style.radial_amount >= 0.0f && style.radial_amount < 1.0f;
    if (split_rounded && style.mode == 0 && radius >= 0.5f && !radial && sx > 0.0f && sy > 0.0f && r0 == full_origin &&
        r1 == full_origin + full_size) {
        // Inside by the radius and one pixel more, every pixel's coverage is exactly 1, as a flat quad draws it.
        const float ix = (radius + 1.0f) / sx, iy = (radius + 1.0f) / sy;
        if (r1.x - r0.x > 2.0f * ix + 2.0f / sx && r1.y - r0.y > 2.0f * iy + 2.0f / sy) {
            const float xs[4] = {r0.x, r0.x + ix, r1.x - ix, r1.x}, ys[4] = {r0.y, r0.y + iy, r1.y - iy, r1.y};
            // The cells do not overlap, so their order changes no pixel: the middle first, then the border,
            // so a quad needs one change of program.
            UiQuadStyle middle = style;
            middle.radius_px = 0.0f;
            cell(m, {xs[1], ys[1]}, {xs[2], ys[2]}, c, middle, full_origin, full_size);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    if (row != 1 || col != 1)
                        cell(m, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, c, style, full_origin, full_size);
            return;
        }
    }
    cell(m, r0, r1, uv0, uv1, c, style, full_origin, full_size);
}

void UiDrawList::cell(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, const Color& c, const UiQuadStyle& style,
                      glm::vec2 full_origin, glm::vec2 full_size) {
    cell(m, r0, r1, glm::vec2(0.0f), glm::vec2(0.0f), c, style, full_origin, full_size);
}

void UiDrawList::cell(const glm::mat3& m, glm::vec2 r0, glm::vec2 r1, glm::vec2 uv0, glm::vec2 uv1, const Color& c,
                      const UiQuadStyle& style, glm::vec2 full_origin, glm::vec2 full_size) {
    const float sx = glm::length(glm::vec2(m[0])), sy = glm::length(glm::vec2(m[1]));
    const glm::vec2 px_scale{sx, sy};
    const glm::vec2 centre = full_origin + full_size * 0.5f;
    const glm::vec2 half = full_size * 0.5f * px_scale;
    const glm::vec4 col{c.r, c.g, c.b, c.a};
    const glm::vec4 st{static_cast<float>(style.mode), style.radius_px * std::min(sx, sy), style.radial_amount, style.radial_start};
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::vec2 corners[4] = {{r0.x, r0.y}, {r1.x, r0.y}, {r1.x, r1.y}, {r0.x, r1.y}};
    // Flat quads sample nothing, but the texture read may still run: keep it on one texel.
    if (style.mode == 0) uv0 = uv1 = glm::vec2(0.0f);
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = m * glm::vec3(corners[i], 1.0f);
        vertices.push_back({{p.x, p.y}, uvs[i], col, (corners[i] - centre) * px_scale, half, st, style.clockwise ? 1.0f : 0.0f});
    }
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    batches.back().index_count += 6;
}

}  // namespace sy
