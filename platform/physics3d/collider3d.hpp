#pragma once
// Colliders. One on an object (or a child) of a Rigidbody becomes part of that body's shape; one without a
// body is static. A trigger reports overlaps and never pushes.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

class btCollisionShape;
class btCollisionObject;

namespace sy {

class Rigidbody;

class Collider3D : public Behaviour {
public:
    Collider3D();
    ~Collider3D() override;
    static void describe(Describe<Collider3D>& d) {
        d.field("isTrigger", &Collider3D::is_trigger)
            .field("center", &Collider3D::center)
            .field("friction", &Collider3D::friction)
            .field("bounciness", &Collider3D::bounciness);
    }

    bool is_trigger = false;
    glm::vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;

    Rigidbody* attached_rigidbody() const { return body_.get(); }
    // The shape in the collider object's own scale (the world scale of its object is applied by the caller).
    virtual std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const = 0;
    // Call after changing the size or trigger flag of a collider that is already in the world.
    void rebuild();

    void on_enable() override;
    void on_disable() override;

    // Internal, for the world.
    btCollisionObject* own_object() const { return object_.get(); }
    std::unique_ptr<btCollisionShape>& own_shape() { return shape_; }
    std::unique_ptr<btCollisionObject>& own_object_slot() { return object_; }
    Handle<Rigidbody>& body_slot() { return body_; }
    glm::mat4 synced_{0.0f};

private:
    Handle<Rigidbody> body_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

class BoxCollider : public Collider3D {
public:
    static void describe(Describe<BoxCollider>& d) { d.inherit<Collider3D>().field("size", &BoxCollider::size); }
    glm::vec3 size{1.0f};
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
};

class SphereCollider : public Collider3D {
public:
    static void describe(Describe<SphereCollider>& d) { d.inherit<Collider3D>().field("radius", &SphereCollider::radius); }
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
};

class CapsuleCollider : public Collider3D {
public:
    static void describe(Describe<CapsuleCollider>& d) {
        d.inherit<Collider3D>()
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;
};

// A triangle mesh (static only, as is usual for track geometry), or its convex hull when `convex`.
class MeshCollider : public Collider3D {
public:
    static void describe(Describe<MeshCollider>& d) {
        d.inherit<Collider3D>()
            .field("vertices", &MeshCollider::vertices)
            .field("indices", &MeshCollider::indices)
            .field("convex", &MeshCollider::convex);
    }
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    bool convex = false;
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const override;

private:
    mutable std::shared_ptr<void> mesh_data_;  // the triangle arrays the shape points into
};

}  // namespace sy
