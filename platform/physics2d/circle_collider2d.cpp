/*
 * Gives a 2D collider one Box2D circle, placed by the offset and sized by the larger axis scale.
 */
#include "platform/physics2d/circle_collider2d.hpp"

namespace sy {

void CircleCollider2D::describe(Describe<CircleCollider2D>& d) {
    d.inherit<Collider2D>().field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::set_radius(float r) {
    radius = r;
    refresh();
}

void CircleCollider2D::build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
    auto c = std::make_unique<b2CircleShape>();
    c->m_p = frame.apply(offset);
    // With radius 0.5 and scale (2, 3) this is 1.5; a zero or negative radius becomes
    // b2_linearSlop.
    c->m_radius = std::max(radius * frame.radius_scale(), b2_linearSlop);
    out.push_back(std::move(c));
}

}  // namespace sy
