#pragma once
// A wheel joint between this object's body (the chassis) and `connectedBody` (the wheel): the wheel turns
// freely about its anchor, slides along the suspension axis on a spring, and can be driven by a motor.
// Motor speeds are in degrees per second; a negative speed turns the wheel clockwise (the car goes right).
#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/describe.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0.0f;      // degrees per second
    float maxMotorTorque = 10000.0f;
    static void describe(Describer<JointMotor2D, JointMotor2D>& d) {
        d.field("motorSpeed", &JointMotor2D::motorSpeed).field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
    }
};

struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;   // Hz
    float angle = 90.0f;      // degrees of the suspension axis in the chassis frame (90: straight up)
    static void describe(Describer<JointSuspension2D, JointSuspension2D>& d) {
        d.field("dampingRatio", &JointSuspension2D::dampingRatio)
            .field("frequency", &JointSuspension2D::frequency)
            .field("angle", &JointSuspension2D::angle);
    }
};

class WheelJoint2D : public Behaviour {
public:
    static void describe(Describe<WheelJoint2D>& d);

    Handle<Rigidbody2D> connectedBody;
    glm::vec2 anchor{0.0f};           // on this body, local
    glm::vec2 connectedAnchor{0.0f};  // on the wheel, local
    bool useMotor = true;
    JointMotor2D motor;
    JointSuspension2D suspension;
    bool enableCollision = false;

    void start() override;
    void on_enable() override;
    void on_disable() override;
    void fixed_update() override;

    JointMotor2D get_motor() const { return motor; }
    void set_motor(const JointMotor2D& m);
    void set_use_motor(bool on);
    float joint_speed() const;  // degrees per second, wheel relative to chassis
    b2WheelJoint* joint() const { return joint_; }
    // Box2D destroys a joint with either of its bodies.
    void joint_destroyed_with_body() { joint_ = nullptr; }

private:
    void create();
    void destroy_joint();
    b2WheelJoint* joint_ = nullptr;
    b2Body* body_a_ = nullptr;
    b2Body* body_b_ = nullptr;
};

}  // namespace sy
