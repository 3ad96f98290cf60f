/*
 * Keeps one Box2D wheel joint between two bodies. Start, enable and fixed update all lead to
 * create(), which returns without effect until both bodies exist and the physics system is not
 * busy, so a missing joint is tried again on the next fixed update. Disabling drops the joint
 * pointer at once and hands the destruction to the physics system. The setters write the
 * component's fields first and then the live joint, so a joint created later starts from the same
 * values.
 */
#include "platform/physics2d/wheel_joint2d.hpp"

#include <glm/gtc/constants.hpp>

#include "platform/physics2d/physics2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {
constexpr float kRad = glm::pi<float>() / 180.0f;
}

void WheelJoint2D::describe(Describe<WheelJoint2D>& d) {
    d.field("connectedBody", &WheelJoint2D::connectedBody)
        .field("anchor", &WheelJoint2D::anchor)
        .field("connectedAnchor", &WheelJoint2D::connectedAnchor)
        .field("useMotor", &WheelJoint2D::useMotor)
        .field("motor", &WheelJoint2D::motor)
        .field("suspension", &WheelJoint2D::suspension)
        .field("enableCollision", &WheelJoint2D::enableCollision);
}

void WheelJoint2D::start() { create(); }
void WheelJoint2D::on_enable() {
    if (started()) create();
}
void WheelJoint2D::on_disable() { destroy_joint(); }

// Bodies appear when their objects are enabled, in any order; join them as soon as both are there.
void WheelJoint2D::fixed_update() {
    if (!joint_) create();
}

void WheelJoint2D::create() {
    if (joint_) return;
    auto* self = game_object().get_component<Rigidbody2D>();
    Rigidbody2D* wheel = connectedBody.get();
    if (!self || !wheel || !self->body() || !wheel->body()) return;
    Physics2D& phys = app().system<Physics2D>();
    // Nothing is created while the system is busy; joint_ stays null, so fixed_update tries again.
    if (phys.busy()) return;
    b2Body* a = self->body();
    b2Body* b = wheel->body();
    b2WheelJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA.Set(anchor.x, anchor.y);
    def.localAnchorB.Set(connectedAnchor.x, connectedAnchor.y);
    // The default 90 degrees gives an axis of about (0, 1) in the chassis frame.
    const float ang = suspension.angle * kRad;
    def.localAxisA.Set(std::cos(ang), std::sin(ang));
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * kRad;
    def.maxMotorTorque = motor.maxMotorTorque;
    def.collideConnected = enableCollision;
    // Box2D wants stiffness and damping, which it derives here from the frequency, the damping
    // ratio and the masses both bodies have now.
    b2LinearStiffness(def.stiffness, def.damping, suspension.frequency, suspension.dampingRatio, a, b);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(phys.world().CreateJoint(&def));
    body_a_ = a;
    body_b_ = b;
}

void WheelJoint2D::destroy_joint() {
    if (!joint_) return;
    b2Joint* j = joint_;
    // Cleared before the destruction, which may run later, so that create() can already make a new
    // joint.
    joint_ = nullptr;
    j->GetUserData().pointer = 0;
    Physics2D& phys = app().system<Physics2D>();
    // Captures the joint and the system, not this component, which may be gone when the call runs.
    phys.run_when_safe([&phys, j] { phys.world().DestroyJoint(j); });
}

void WheelJoint2D::set_motor(const JointMotor2D& m) {
    motor = m;
    if (!joint_) return;
    joint_->SetMotorSpeed(m.motorSpeed * kRad);
    joint_->SetMaxMotorTorque(m.maxMotorTorque);
    // A sleeping body is not simulated, so both are woken for the motor to act.
    joint_->GetBodyA()->SetAwake(true);
    joint_->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::set_use_motor(bool on) {
    useMotor = on;
    if (joint_) joint_->EnableMotor(on);
}

float WheelJoint2D::joint_speed() const { return joint_ ? joint_->GetJointAngularSpeed() / kRad : 0.0f; }

}  // namespace sy
