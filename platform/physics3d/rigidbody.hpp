#pragma once
// A dynamic or kinematic body. Its shape is made of the enabled colliders on its object and children.
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
struct btDefaultMotionState;

namespace sy {

class Collider3D;

// Impulse and VelocityChange take effect at once, Force and Acceleration over the step.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

namespace freeze {
// Single bits to be combined with |: PositionX | RotationZ is 2 + 64 = 66.
constexpr int PositionX = 2, PositionY = 4, PositionZ = 8, RotationX = 16, RotationY = 32, RotationZ = 64;
}

class Rigidbody : public Behaviour {
public:
    // Constructor and destructor are defined in the source file, where the Bullet types are
    // complete; the unique_ptr members could not delete them here.
    Rigidbody();
    ~Rigidbody() override;
    static void describe(Describe<Rigidbody>& d) {
        d.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angular_drag)
            .field("useGravity", &Rigidbody::use_gravity)
            .field("isKinematic", &Rigidbody::is_kinematic)
            .field("constraints", &Rigidbody::constraints)
            .field("continuous", &Rigidbody::continuous)
            .field("centerOfMass", &Rigidbody::center_of_mass);
    }

    // Reaches Bullet in rebuild(), while add_force() reads the field on each call.
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;
    // Bits from freeze; 0 leaves the body free on all axes.
    int constraints = 0;
    bool continuous = false;  // sweeps fast bodies so they do not tunnel through thin geometry
    // Offset from the object's origin along its rotated axes, not multiplied by its scale.
    glm::vec3 center_of_mass{0.0f};

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(const glm::vec3& w);
    void add_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void add_relative_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void add_torque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode = ForceMode::Force);
    glm::vec3 point_velocity(const glm::vec3& world_point) const;
    void set_kinematic(bool on);
    void set_constraints(int c) {
        constraints = c;
        apply_settings();
    }
    void set_drag(float d) {
        drag = d;
        apply_settings();
    }
    void set_use_gravity(bool on);
    void wake_up();
    void sleep();
    bool is_sleeping() const;
    // Moves a kinematic body during the next step (its velocity then shows to what it hits).
    // Puts the body at a pose at the next physics step, always through the same conversion, even when the
    // object already stands there (a replay starts a recorded run from the same bits as the run itself).
    void teleport(const glm::vec3& position, const glm::quat& rotation);
    void move_position(const glm::vec3& p);
    void move_rotation(const glm::quat& q);

    void on_enable() override;
    void on_disable() override;

    // Internal, for the world.
    btRigidBody* body() const { return body_.get(); }
    void rebuild(class Physics3D& world);
    void release(class Physics3D& world);
    void push_transform();
    void pull_transform();
    std::vector<Collider3D*>& parts() { return parts_; }
    // True from the start, as a new component has no Bullet body yet; rebuild() clears it.
    bool dirty = true;

private:
    void apply_settings();
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    // Owns the shapes that compound_ refers to by raw pointer, so they must outlive it.
    std::vector<std::unique_ptr<btCollisionShape>> child_shapes_;
    // Not owned: the colliders rebuild() last used, in the order found.
    std::vector<Collider3D*> parts_;
    std::unique_ptr<btDefaultMotionState> motion_;
    // The object's world matrix when it last matched Bullet.
    glm::mat4 synced_{0.0f};
    // Set by the move calls and used up by the next push_transform() that finds a body.
    bool has_target_ = false;
    glm::vec3 target_pos_{0.0f};
    glm::quat target_rot_{1, 0, 0, 0};
    glm::vec3 pending_velocity_{0.0f};
    bool has_pending_velocity_ = false;
};

}  // namespace sy
