/*
 * Turns a list of points into Box2D edges. build() maps the points into the body's frame, drops
 * those too close together, optionally thins the rest with simplify(), then emits either separate
 * two-sided edges or one smooth one-sided chain. The public points are never altered by this, and
 * the setters call refresh() so that a change reaches the fixtures.
 */
#include "platform/physics2d/edge_collider2d.hpp"

#include <cmath>

namespace sy {

namespace {
// Douglas-Peucker: keeps the points that stray more than `tol` from the chord of their stretch.
void simplify(const std::vector<b2Vec2>& in, size_t first, size_t last, float tol, std::vector<bool>& keep) {
    // Marks points strictly between `first` and `last`; the caller marks the two ends itself. A
    // stretch with nothing between its ends stops the recursion.
    if (last <= first + 1) return;
    const b2Vec2 a = in[first], b = in[last];
    const b2Vec2 ab = b - a;
    const float len = ab.Length();
    float worst = -1.0f;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const b2Vec2 ap = in[i] - a;
        // The cross product over the length is the distance from the chord's line: for (0,0),
        // (1,0.1), (2,0) it is 0.2 / 2 = 0.1, so the middle point goes at a tolerance of 0.2 and
        // stays at 0.05. If the ends coincide there is no line, and the distance from the first
        // end is used.
        const float d = len > b2_epsilon ? std::abs(b2Cross(ab, ap)) / len : ap.Length();
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tol) return;
    keep[at] = true;
    simplify(in, first, at, tol, keep);
    simplify(in, at, last, tol, keep);
}
}  // namespace

void EdgeCollider2D::describe(Describe<EdgeCollider2D>& d) {
    d.inherit<Collider2D>()
        .field("points", &EdgeCollider2D::points)
        .field("edgeRadius", &EdgeCollider2D::edgeRadius)
        .field("twoSided", &EdgeCollider2D::twoSided)
        .field("simplifyTolerance", &EdgeCollider2D::simplifyTolerance);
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
        // Compared with the last point kept, not the last one given, so a run of tiny steps still
        // yields a point once it has moved more than twice b2_linearSlop.
        if (v.empty() || b2DistanceSquared(v.back(), w) > 4.0f * b2_linearSlop * b2_linearSlop) v.push_back(w);
    }
    // Fewer than two distinct points make no edge; the collider then has no fixtures.
    if (v.size() < 2) return;
    if (simplifyTolerance > 0.0f && v.size() > 2) {
        std::vector<bool> keep(v.size(), false);
        keep.front() = keep.back() = true;
        // The points are already scaled, so the tolerance is measured in the body's frame.
        simplify(v, 0, v.size() - 1, simplifyTolerance, keep);
        std::vector<b2Vec2> kept;
        for (size_t i = 0; i < v.size(); ++i)
            if (keep[i]) kept.push_back(v[i]);
        v.swap(kept);
    }
    const float radius = std::max(edgeRadius * frame.radius_scale(), b2_polygonRadius);
    // Five points give four edge shapes. A line of only two points takes this path whatever
    // `twoSided` says.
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
    // Mirrors the last segment: an end of (2,0), (3,0) continues to (4,0). CreateChain copies the
    // vertices, so `v` may go away afterwards.
    const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    chain->CreateChain(v.data(), static_cast<int>(v.size()), prev, next);
    chain->m_radius = radius;
    out.push_back(std::move(chain));
}

}  // namespace sy
