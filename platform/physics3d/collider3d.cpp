/*
 * Turns collider settings into Bullet shapes and tells the physics world which colliders are
 * enabled. Enabling adds the collider, disabling removes it, and rebuild() does both so that
 * changed settings take effect. The world calls make_shape() with the object's world scale, which
 * is folded into the shape's dimensions; `center` is left to the caller.
 */
#include "platform/physics3d/collider3d.hpp"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "platform/physics3d/bt_convert.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"

namespace sy {

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types its unique_ptr members delete.
Collider3D::Collider3D() = default;
Collider3D::~Collider3D() = default;

void Collider3D::on_enable() { app().system<Physics3D>().add_collider(*this); }
void Collider3D::on_disable() {
    if (auto* w = app().find_system<Physics3D>()) w->remove_collider(*this);
}

void Collider3D::rebuild() {
    if (!is_active_and_enabled()) return;
    auto& w = app().system<Physics3D>();
    w.remove_collider(*this);
    w.add_collider(*this);
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const glm::vec3& scale) const {
    // Bullet takes half extents. The absolute value handles mirrored scales: size 2 at scale -3
    // gives 3.
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return std::make_unique<btBoxShape>(to_bt(glm::max(half, glm::vec3(1e-3f))));
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // A Bullet sphere has one radius, so the largest scale wins: 0.5 at scale (1, 2, 4) gives 2.
    return std::make_unique<btSphereShape>(std::max(1e-3f, radius * std::max({s.x, s.y, s.z})));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(1e-3f, radius * across);
    // Bullet's capsule height leaves out the round caps. Radius 0.5 and height 2 give a cylinder
    // of 1; a height below the diameter gives 0, a sphere.
    const float cylinder = std::max(0.0f, height * along - 2.0f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

namespace {
struct TriangleData {
    std::vector<btVector3> points;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const glm::vec3& scale) const {
    if (convex || indices.size() < 3) {
        auto hull = std::make_unique<btConvexHullShape>();
        // `false` puts off the bounds update, which is done once after the last point.
        for (const auto& v : vertices) hull->addPoint(to_bt(v * scale), false);
        if (vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto data = std::make_shared<TriangleData>();
    for (const auto& v : vertices) data->points.push_back(to_bt(v * scale));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int n = static_cast<int>(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index is skipped, not read
        data->indices.insert(data->indices.end(), {a, b, c});
    }
    if (data->indices.empty()) {
        auto hull = std::make_unique<btConvexHullShape>();
        hull->addPoint(btVector3(0, 0, 0), false);
        return hull;
    }
    // The array points into the two vectors without copying, so they must not grow or move from
    // here on.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(data->points.size()), data->points[0].m_floats, static_cast<int>(sizeof(btVector3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    // The shape reads these arrays for as long as it lives, so the collider keeps them. Another
    // call replaces them, after which the earlier shape must not be used.
    mesh_data_ = data;
    return shape;
}

}  // namespace sy
