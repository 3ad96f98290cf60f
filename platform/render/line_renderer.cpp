/*
 * Keeps a list of points for the renderer, registering on enable and leaving on disable. Callers
 * size the list first and then set points by index, or replace it whole; an index outside the list
 * is logged, not thrown. world_positions() gives the points in world space whichever space they
 * are stored in.
 */
#include "platform/render/line_renderer.hpp"

#include <algorithm>

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void LineRenderer::describe(Describe<LineRenderer>& d) {
    d.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("colorGradient", &LineRenderer::colorGradient)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::on_enable() { app().system<Renderer>().add(this); }

void LineRenderer::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

// A negative count empties the line, and shrinking drops points from the end. Growing from 3 to 5
// makes points 3 and 4 copies of point 2.
void LineRenderer::set_position_count(int n) {
    const int count = std::max(0, n);
    // New points start where the last one is, so a growing line never flashes a segment to the origin.
    const glm::vec3 fill = positions.empty() ? glm::vec3(0.0f) : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

// Never grows the list: a bad index leaves the points as they were.
void LineRenderer::set_position(int index, const glm::vec3& p) {
    if (index < 0 || index >= position_count()) {
        app().log().error("LineRenderer: position index " + std::to_string(index) + " is out of range (" +
                          std::to_string(position_count()) + " points)");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

// A bad index gives the origin, which a caller can't tell from a real point there.
glm::vec3 LineRenderer::get_position(int index) const {
    if (index < 0 || index >= position_count()) {
        app().log().error("LineRenderer: position index " + std::to_string(index) + " is out of range (" +
                          std::to_string(position_count()) + " points)");
        return glm::vec3(0.0f);
    }
    return positions[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::world_positions() const {
    if (useWorldSpace) return positions;
    const glm::mat4 m = game_object().world_matrix();
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    // w = 1 lets the matrix's translation apply; the resulting w is dropped, which suits an affine
    // matrix.
    for (const auto& p : positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return out;
}

}  // namespace sy
