#pragma once
// The common part of 2D colliders: material, offset, trigger flag, and the fixtures on the body that the
// collider belongs to (the rigid body on its object or a parent, or a static body of its own).
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/physics2d/collision2d.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class Physics2D;
class Rigidbody2D;

// How shapes map from the collider's object into its body's frame.
struct ShapeFrame {
    b2Transform xf;        // collider object frame to body frame
    glm::vec2 scale{1.0f};
    b2Vec2 apply(glm::vec2 local) const { return b2Mul(xf, b2Vec2(local.x * scale.x, local.y * scale.y)); }
    float radius_scale() const;
};

class Collider2D : public Behaviour {
public:
    static void describe(Describe<Collider2D>& d);

    bool isTrigger = false;
    glm::vec2 offset{0.0f};
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;

    void on_enable() override;
    void on_disable() override;

    // The body this collider moves with, or none for a collider with a static body of its own.
    Rigidbody2D* attachedRigidbody() const;
    b2Body* b2body() const { return body_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    bool attached() const { return body_ != nullptr; }
    int layer() const { return layer_; }

    // Rebuilds the fixtures after a change of shape or material (deferred while the world is busy).
    void refresh();
    // Internal: attach to / detach from the body; called by Rigidbody2D and the world.
    void attach();
    void detach(bool body_going = false);
    void refilter();
    // Takes the object's layer without looking at existing contacts again (for a body whose contacts
    // are about to be rebuilt anyway).
    void set_layer_quietly();
    Physics2D& physics() const;

protected:
    virtual void build(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;

private:
    b2Body* body_ = nullptr;
    bool own_body_ = false;
    Rigidbody2D* rb_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    int layer_ = 0;
    bool attach_queued_ = false;
};

}  // namespace sy
