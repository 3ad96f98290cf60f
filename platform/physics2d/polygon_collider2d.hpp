#pragma once
// A convex polygon of up to 8 points (Box2D's limit); more points or a concave outline is split into a fan.
#include "platform/physics2d/collider2d.hpp"

namespace sy {

class PolygonCollider2D : public Collider2D {
public:
    static void describe(Describe<PolygonCollider2D>& d);
    std::vector<glm::vec2> points;

protected:
    void build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

}  // namespace sy
