#include "platform/physics2d/edge_collider2d.hpp"

namespace sy {

void EdgeCollider2D::describe(Describe<EdgeCollider2D>& d) {
    d.inherit<Collider2D>()
        .field("points", &EdgeCollider2D::points)
        .field("edgeRadius", &EdgeCollider2D::edgeRadius)
        .field("twoSided", &EdgeCollider2D::twoSided);
}

void EdgeCollider2D::set_points(const std::vector<glm::vec2>& p) {
    points = p;
    refresh();
}

void EdgeCollider2D::set_edge_radius(float r) {
    edgeRadius = r;
    refresh();
}

void EdgeCollider2D::build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
    // Box2D refuses vertices closer than its slop; drop such points.
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (const auto& p : points) {
        const b2Vec2 w = frame.apply(offset + p);
        if (v.empty() || b2DistanceSquared(v.back(), w) > 4.0f * b2_linearSlop * b2_linearSlop) v.push_back(w);
    }
    if (v.size() < 2) return;
    const float radius = std::max(edgeRadius * frame.radius_scale(), b2_polygonRadius);
    if (twoSided || v.size() == 2) {
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            auto e = std::make_unique<b2EdgeShape>();
            e->SetTwoSided(v[i], v[i + 1]);
            e->m_radius = radius;
            out.push_back(std::move(e));
        }
        return;
    }
    auto chain = std::make_unique<b2ChainShape>();
    // Ghost vertices continue the end segments, so a wheel rolls smoothly off the ends.
    const b2Vec2 prev = v[0] + (v[0] - v[1]);
    const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    chain->CreateChain(v.data(), static_cast<int>(v.size()), prev, next);
    chain->m_radius = radius;
    out.push_back(std::move(chain));
}

}  // namespace sy
