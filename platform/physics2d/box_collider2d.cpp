#include "platform/physics2d/box_collider2d.hpp"

#include <cmath>

namespace sy {

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
    d.inherit<Collider2D>().field("size", &BoxCollider2D::size).field("edgeRadius", &BoxCollider2D::edgeRadius);
}

void BoxCollider2D::build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
    const float hx = std::max(std::abs(size.x) * 0.5f, b2_linearSlop);
    const float hy = std::max(std::abs(size.y) * 0.5f, b2_linearSlop);
    const glm::vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i) v[i] = frame.apply(offset + corners[i]);
    // A box scaled flat, or placed beyond what a float holds, has no shape Box2D can take (it would abort):
    // such a box collides with nothing instead.
    for (const b2Vec2& c : v)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 e = v[(i + 1) % 4] - v[i];
        if (!std::isfinite(e.LengthSquared()) || e.Length() < b2_linearSlop) return;
    }
    const float area = std::abs(b2Cross(v[1] - v[0], v[3] - v[0]));
    if (!std::isfinite(area) || area < b2_linearSlop * b2_linearSlop) return;
    auto p = std::make_unique<b2PolygonShape>();
    p->Set(v, 4);
    p->m_radius = b2_polygonRadius + edgeRadius;
    out.push_back(std::move(p));
}

}  // namespace sy
