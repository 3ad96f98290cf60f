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
    auto p = std::make_unique<b2PolygonShape>();
    p->Set(v, 4);
    p->m_radius = b2_polygonRadius + edgeRadius;
    out.push_back(std::move(p));
}

}  // namespace sy
