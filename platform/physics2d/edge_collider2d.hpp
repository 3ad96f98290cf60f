#pragma once
// An open chain of edges through `points`. Box2D chains collide on one side only: the solid side is to the
// right of the point order (points from right to left give a floor). `twoSided` builds separate two-sided
// edges instead, for lines that must hold from both sides.
#include "platform/physics2d/collider2d.hpp"

namespace sy {

class EdgeCollider2D : public Collider2D {
public:
    static void describe(Describe<EdgeCollider2D>& d);
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float edgeRadius = 0.0f;
    bool twoSided = false;
    // Above 0, the physical chain leaves out points that lie within this distance of the straight
    // line through their neighbours (the points themselves stay as given). A freehand line of hundreds
    // of points then costs the broad phase a few dozen edges.
    float simplifyTolerance = 0.0f;

    void set_points(const std::vector<glm::vec2>& p);
    void set_edge_radius(float r);
    int point_count() const { return static_cast<int>(points.size()); }

protected:
    void build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

}  // namespace sy
