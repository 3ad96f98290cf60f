/*
 * Builds a vertex-coloured mesh from the outline once, in awake, and hands it to the object's
 * MeshFilter, adding that component if needed. Later changes to the outline or colours do not
 * reach the mesh by themselves.
 */
#include "drawline/ground_fill.hpp"

#include <algorithm>

#include "platform/render/mesh_filter.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void GroundFill::describe(Describe<GroundFill>& d) {
    d.field("outline", &GroundFill::outline)
        .field("bottom", &GroundFill::bottom)
        .field("topColor", &GroundFill::topColor)
        .field("bottomColor", &GroundFill::bottomColor);
}

void GroundFill::awake() {
    auto* filter = game_object().get_component<MeshFilter>();
    if (!filter) filter = game_object().add_component<MeshFilter>();
    filter->set_mesh(std::make_shared<Mesh>(build()));
}

Mesh GroundFill::build() const {
    Mesh m;
    // A single point spans no area, so the mesh stays empty.
    if (outline.size() < 2) return m;
    float top = bottom;
    for (const glm::vec2& p : outline) top = std::max(top, p.y);
    // The lower limit avoids dividing by zero when the outline lies at or below the bottom.
    const float span = std::max(top - bottom, 1e-4f);
    // With bottom -10 and top 0, y = -5 gives t = 0.5, an even mix; points below the bottom are
    // clamped to bottomColor.
    auto shade = [&](float y) {
        const float t = std::clamp((y - bottom) / span, 0.0f, 1.0f);
        return pack_color(glm::mix(bottomColor.vec(), topColor.vec(), t));
    };
    auto vertex = [&](float x, float y) {
        Vertex v;
        v.position = {x, y, 0.0f};
        v.normal = {0.0f, 0.0f, -1.0f};
        v.color = shade(y);
        m.vertices.push_back(v);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    };
    // One quad per outline segment, down to the bottom; faces wind towards the viewer (-z).
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[i + 1];
        // Vertical or backward segments would give empty or reversed quads.
        if (b.x <= a.x) continue;
        const std::uint32_t bl = vertex(a.x, bottom), tl = vertex(a.x, a.y), tr = vertex(b.x, b.y), br = vertex(b.x, bottom);
        m.indices.insert(m.indices.end(), {bl, tl, tr, bl, tr, br});
    }
    m.changed();
    return m;
}

}  // namespace sy
