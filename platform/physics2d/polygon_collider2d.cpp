/*
 * Turns an outline into Box2D shapes, moving each point by the offset and then through the frame.
 * Up to b2_maxPolygonVertices points make one polygon; more make triangles that share the first
 * point.
 */
#include "platform/physics2d/polygon_collider2d.hpp"

#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void PolygonCollider2D::describe(Describe<PolygonCollider2D>& d) {
    d.inherit<Collider2D>().field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
    if (points.size() < 3) {
        app().log().warning("PolygonCollider2D on " + game_object().path() + " needs at least 3 points");
        return;
    }
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (const auto& p : points) v.push_back(frame.apply(offset + p));
    if (v.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
        auto p = std::make_unique<b2PolygonShape>();
        p->Set(v.data(), static_cast<int>(v.size()));
        out.push_back(std::move(p));
        return;
    }
    // A fan of triangles from the first point: right for convex and star-shaped outlines.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        const b2Vec2 tri[3] = {v[0], v[i], v[i + 1]};
        // The cross product is twice the triangle's area. Near zero the three points lie on one
        // line, which Box2D can't make a polygon of. Ten points give at most 8 triangles.
        if (std::abs(b2Cross(tri[1] - tri[0], tri[2] - tri[0])) < 1e-6f) continue;
        auto p = std::make_unique<b2PolygonShape>();
        p->Set(tri, 3);
        out.push_back(std::move(p));
    }
}

}  // namespace sy
