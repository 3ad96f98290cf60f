/*
 * Declares a circular 2D collider; set_radius() also rebuilds the fixtures, which writing `radius`
 * alone does not.
 */
#pragma once
#include "platform/physics2d/collider2d.hpp"

namespace sy {

class CircleCollider2D : public Collider2D {
public:
    static void describe(Describe<CircleCollider2D>& d);
    float radius = 0.5f;
    void set_radius(float r);

protected:
    void build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

}  // namespace sy
