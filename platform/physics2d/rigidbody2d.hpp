#pragma once
// A 2D rigid body on its object. The object's x, y and z rotation follow the body after each step; moving
// the object by its transform teleports the body before the next one.
#include <array>
#include <vector>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/describe.hpp"

namespace sy {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumTraits<RigidbodyType2D> {
    static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};

class Rigidbody2D : public Behaviour {
public:
    static void describe(Describe<Rigidbody2D>& d);

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    bool useAutoMass = false;  // mass from the colliders' densities instead of `mass`
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool isBullet = false;
    glm::vec2 velocity{0.0f};         // initial; read the live value with get_velocity()
    float angularVelocity = 0.0f;     // degrees per second, initial

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    b2Body* body() const { return body_; }
    RigidbodyType2D body_type() const { return bodyType; }
    void set_body_type(RigidbodyType2D t);
    bool is_kinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void set_is_kinematic(bool k) { set_body_type(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    glm::vec2 get_velocity() const;
    void set_velocity(glm::vec2 v);
    float get_angular_velocity() const;  // degrees per second
    void set_angular_velocity(float deg_per_s);
    glm::vec2 position() const;
    float rotation() const;  // degrees
    void set_mass(float m);
    void set_gravity_scale(float g);
    // Local centre of mass; until set, the colliders' own centroid.
    glm::vec2 center_of_mass() const;
    void set_center_of_mass(glm::vec2 local);
    glm::vec2 world_center_of_mass() const;
    void add_force(glm::vec2 f);
    void add_torque(float t);
    void add_impulse(glm::vec2 j);
    void move_position(glm::vec2 p);
    void wake_up();

    // Internal: called by colliders and the world.
    void collider_attached(Collider2D* c);
    void collider_detached(Collider2D* c);
    void update_mass();
    void push_transform_if_moved();
    void pull_transform();
    Physics2D& physics() const;

private:
    void create_body();
    void destroy_body();
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    bool has_center_of_mass_ = false;
    glm::vec2 center_of_mass_{0.0f};
    // The pose written to the transform after the last step, to notice when game code moved the object.
    glm::vec2 synced_pos_{0.0f};
    float synced_angle_ = 0.0f;
    bool mass_dirty_ = false;
};

}  // namespace sy
