#pragma once
// View frustum planes from a view-projection matrix, for culling boxes before they are drawn.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.hpp"

namespace sy {

struct Frustum {
    std::array<glm::vec4, 6> planes{};  // left, right, bottom, top, near, far; (n, d) with n pointing inside

    static Frustum from_matrix(const glm::mat4& view_projection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass; that is fine).
    bool intersects(const Bounds& box) const;
};

}  // namespace sy
