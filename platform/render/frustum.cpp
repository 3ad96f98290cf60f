#include "platform/render/frustum.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace sy {

Frustum Frustum::from_matrix(const glm::mat4& m) {
    // Gribb and Hartmann: each plane is a sum or difference of the matrix's fourth row and another row.
    auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (auto& p : f.planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    if (box.empty) return false;
    const glm::vec3 c = box.center(), e = box.extents();
    for (const auto& p : planes) {
        const float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

}  // namespace sy
