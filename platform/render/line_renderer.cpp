#include "platform/render/line_renderer.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

void LineRenderer::describe(Describe<LineRenderer>& d) {
    d.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("colorGradient", &LineRenderer::colorGradient)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

std::vector<glm::vec3> LineRenderer::world_positions() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(game_object().transform_point(p));
    return out;
}

}  // namespace sy
