/*
 * Declares a box-shaped 2D collider; its size and edge radius are read when build() makes the
 * polygon.
 */
#pragma once
#include "platform/physics2d/collider2d.hpp"

namespace sy {

class BoxCollider2D : public Collider2D {
public:
    static void describe(Describe<BoxCollider2D>& d);
    glm::vec2 size{1.0f, 1.0f};
    float edgeRadius = 0.0f;

protected:
    void build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const override;
};

}  // namespace sy
