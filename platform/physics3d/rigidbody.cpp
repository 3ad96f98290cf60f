/*
 * Builds a Bullet rigid body from the colliders on an object and its children, then carries pose,
 * velocity and forces between the two. rebuild() makes the shapes, motion state and body;
 * push_transform() takes the object's pose to Bullet ahead of a step and pull_transform() brings
 * the simulated pose back. Both record the agreed matrix in synced_, so a move by game code shows
 * up as a difference. Setters such as set_use_gravity() act on the live body through
 * apply_settings(), while set_kinematic() marks the body dirty and leaves the change to rebuild().
 * Before a body exists a linear velocity is stored for later, but forces are dropped.
 */
#include "platform/physics3d/rigidbody.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics3d/bt_convert.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"

namespace sy {

Rigidbody::Rigidbody() = default;
// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::on_enable() { app().system<Physics3D>().add_body(*this); }
void Rigidbody::on_disable() {
    // find_system() may return null, in which case there is no world left to leave.
    if (auto* w = app().find_system<Physics3D>()) w->remove_body(*this);
}

// The order matters: the body leaves the world before it is destroyed, and it goes before the
// motion state and shapes it holds raw pointers to. The compound does not own its children, so
// they are freed last.
void Rigidbody::release(Physics3D& world) {
    if (body_) world.world().removeRigidBody(body_.get());
    body_.reset();
    motion_.reset();
    compound_.reset();
    child_shapes_.clear();
}

void Rigidbody::rebuild(Physics3D& world) {
    glm::vec3 keep_v(0.0f), keep_w(0.0f);
    const bool had = static_cast<bool>(body_);
    if (had) {
        // Read before release(), since without a body these getters no longer report the live
        // motion.
        keep_v = velocity();
        keep_w = angular_velocity();
    }
    release(world);
    dirty = false;
    // The body's shape: every enabled, solid collider on this object and below it that has no nearer body.
    parts_.clear();
    for (auto* c : game_object().get_components_in_children<Collider3D>(false)) {
        if (!c->is_active_and_enabled() || c->is_trigger) continue;
        if (c->game_object().get_component_in_parent<Rigidbody>() != this) continue;
        parts_.push_back(c);
    }
    compound_ = std::make_unique<btCompoundShape>();
    glm::vec3 pos;
    glm::quat rot;
    decompose(game_object().world_matrix(), pos, rot);
    // Collider placement relative to the unscaled body frame; each shape takes its own object's scale.
    const glm::mat4 body_frame = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot);
    const glm::mat4 inv = glm::inverse(body_frame);
    for (auto* c : parts_) {
        glm::vec3 p;
        glm::quat q;
        decompose(inv * c->game_object().world_matrix(), p, q);
        const glm::vec3 scale = c->game_object().lossy_scale();
        auto shape = c->make_shape(scale);
        // The collider's centre is scaled and turned into the body frame: centre (0, 1, 0) at
        // scale 2 lies 2 units along the collider's own up axis.
        const glm::vec3 local = p + q * (c->center * scale);
        // Bullet puts a body's origin at its centre of mass, so shapes shift the opposite way.
        // With center_of_mass (0, -0.5, 0), a collider at the object's origin becomes a child at
        // (0, 0.5, 0), and the body itself is placed 0.5 lower, which leaves the collider where it
        // was.
        compound_->addChildShape(to_bt(local - center_of_mass, q), shape.get());
        child_shapes_.push_back(std::move(shape));
        c->body_slot() = Handle<Rigidbody>(this);
    }
    // One collider at the body's origin is used as it is: Bullet sweeps only convex shapes for fast bodies.
    btCollisionShape* shape = compound_.get();
    if (compound_->getNumChildShapes() == 1) {
        const btTransform& local = compound_->getChildTransform(0);
        // A non-zero center_of_mass normally offsets the child, so such a body keeps the compound.
        // The squared length 1e-10 allows an offset of 1e-5.
        if (local.getOrigin().length2() < 1e-10f && local.getRotation().getAngle() < 1e-5f && compound_->getChildShape(0)->isConvex())
            shape = compound_->getChildShape(0);
    }
    // Bullet treats zero mass as immovable, which suits a kinematic body; a dynamic one is held at
    // 1e-4 or more so that it still moves.
    const float m = is_kinematic ? 0.0f : std::max(1e-4f, mass);
    btVector3 inertia(0, 0, 0);
    if (m > 0 && compound_->getNumChildShapes() > 0) shape->calculateLocalInertia(m, inertia);
    motion_ = std::make_unique<btDefaultMotionState>(to_bt(pos + rot * center_of_mass, rot));
    btRigidBody::btRigidBodyConstructionInfo info(m, motion_.get(), shape, inertia);
    // A body has one friction and one bounciness, taken from the first collider found; the other
    // colliders' values have no effect.
    if (!parts_.empty()) {
        info.m_friction = parts_.front()->friction;
        info.m_restitution = parts_.front()->bounciness;
    }
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(2);
    apply_settings();
    const int group = is_kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    const int mask = is_kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter : btBroadphaseProxy::AllFilter;
    world.world().addRigidBody(body_.get(), group, mask);
    if (had && !is_kinematic) {
        set_velocity(keep_v);
        set_angular_velocity(keep_w);
    }
    // A velocity is stored only while there is no body, so this never competes with the velocity
    // kept from a previous one.
    if (has_pending_velocity_) {
        set_velocity(pending_velocity_);
        has_pending_velocity_ = false;
    }
    synced_ = game_object().world_matrix();
}

void Rigidbody::apply_settings() {
    if (!body_) return;
    // Maps drag from zero upwards into Bullet's damping range below 1: drag 1 gives 0.5 and drag 3
    // gives 0.75.
    body_->setDamping(drag / (1.0f + drag), angular_drag / (1.0f + angular_drag));
    btVector3 g = use_gravity && !is_kinematic ? to_bt(app().system<Physics3D>().gravity()) : btVector3(0, 0, 0);
    body_->setGravity(g);
    // Without this flag, addRigidBody() would overwrite the body's gravity with the world's.
    body_->setFlags(use_gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (!use_gravity) body_->setGravity(btVector3(0, 0, 0));
    btVector3 lin(1, 1, 1), ang(1, 1, 1);
    if (constraints & freeze::PositionX) lin.setX(0);
    if (constraints & freeze::PositionY) lin.setY(0);
    if (constraints & freeze::PositionZ) lin.setZ(0);
    if (constraints & freeze::RotationX) ang.setX(0);
    if (constraints & freeze::RotationY) ang.setY(0);
    if (constraints & freeze::RotationZ) ang.setZ(0);
    body_->setLinearFactor(lin);
    body_->setAngularFactor(ang);
    if (is_kinematic) {
        body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, or its scripted moves could go unnoticed by what
        // rests on it.
        body_->setActivationState(DISABLE_DEACTIVATION);
    }
    if (continuous) {
        // Sweep when the body moves more than a fraction of its size in one step.
        btVector3 mn, mx;
        compound_->getAabb(btTransform::getIdentity(), mn, mx);
        // Bounds of 1 x 1 x 1 have a diagonal of about 1.73, giving a threshold of 0.43 and a
        // swept sphere of radius 0.35. The 0.05 floor keeps the threshold above zero, which would
        // switch the sweep off.
        const float extent = std::max(0.05f, (mx - mn).length() * 0.25f);
        body_->setCcdMotionThreshold(extent);
        body_->setCcdSweptSphereRadius(extent * 0.8f);
    }
}

glm::vec3 Rigidbody::velocity() const { return body_ ? to_glm(body_->getLinearVelocity()) : pending_velocity_; }
void Rigidbody::set_velocity(const glm::vec3& v) {
    if (!body_) {
        pending_velocity_ = v;
        has_pending_velocity_ = true;
        return;
    }
    body_->setLinearVelocity(to_bt(v));
    // A sleeping body is not integrated, so the new velocity would do nothing until something woke
    // it.
    body_->activate(true);
}
glm::vec3 Rigidbody::angular_velocity() const { return body_ ? to_glm(body_->getAngularVelocity()) : glm::vec3(0.0f); }
void Rigidbody::set_angular_velocity(const glm::vec3& w) {
    if (!body_) return;
    body_->setAngularVelocity(to_bt(w));
    body_->activate(true);
}

// Forces gather until the step, while impulses change the velocity at once. The Acceleration and
// VelocityChange modes multiply by mass to cancel Bullet's division: acceleration 3 on mass 2 is
// applied as force 6.
void Rigidbody::add_force(const glm::vec3& f, ForceMode mode) {
    if (!body_ || is_kinematic) return;
    body_->activate(true);
    const float m = std::max(1e-4f, mass);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(to_bt(f)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(to_bt(f * m)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(to_bt(f)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(to_bt(f * m)); break;
    }
}

void Rigidbody::add_relative_force(const glm::vec3& f, ForceMode mode) { add_force(game_object().rotation() * f, mode); }

void Rigidbody::add_torque(const glm::vec3& t, ForceMode mode) {
    if (!body_ || is_kinematic) return;
    body_->activate(true);
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) body_->applyTorqueImpulse(to_bt(t));
    else body_->applyTorque(to_bt(t));
}

void Rigidbody::add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode) {
    if (!body_ || is_kinematic) return;
    body_->activate(true);
    // The arm from the centre of mass, in world axes; a push that does not pass through that
    // centre also spins the body.
    const btVector3 rel = to_bt(world_point) - body_->getCenterOfMassPosition();
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) body_->applyImpulse(to_bt(f), rel);
    else body_->applyForce(to_bt(f), rel);
}

glm::vec3 Rigidbody::point_velocity(const glm::vec3& world_point) const {
    if (!body_) return glm::vec3(0.0f);
    // Adds the spin's share to the linear velocity: turning at (0, 2, 0), a point 1 unit along x
    // gains (0, 0, -2).
    return to_glm(body_->getVelocityInLocalPoint(to_bt(world_point) - body_->getCenterOfMassPosition()));
}

void Rigidbody::set_kinematic(bool on) {
    if (on == is_kinematic) return;
    is_kinematic = on;
    // Mass and collision filter are chosen in rebuild(), so the Bullet body keeps its old kind
    // until then, though add_force() already obeys the new flag.
    dirty = true;
}

void Rigidbody::set_use_gravity(bool on) {
    use_gravity = on;
    apply_settings();
}

void Rigidbody::wake_up() {
    if (body_) body_->activate(true);
}
void Rigidbody::sleep() {
    // Bullet ignores this on a body with deactivation disabled, so a kinematic body stays awake.
    // The velocity is not cleared.
    if (body_) body_->setActivationState(ISLAND_SLEEPING);
}
bool Rigidbody::is_sleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    game_object().set_position(position);
    game_object().set_rotation(rotation);
    synced_ = glm::mat4(0.0f);  // no object's matrix: the next step pushes the pose to the body
}

void Rigidbody::move_position(const glm::vec3& p) {
    target_pos_ = p;
    // The first call fills in the other half from the current pose, so move_position() and
    // move_rotation() combine in either order and neither undoes the other.
    if (!has_target_) target_rot_ = game_object().rotation();
    has_target_ = true;
}
void Rigidbody::move_rotation(const glm::quat& q) {
    if (!has_target_) target_pos_ = game_object().position();
    target_rot_ = q;
    has_target_ = true;
}

void Rigidbody::push_transform() {
    if (!body_) return;
    if (has_target_) {
        has_target_ = false;
        game_object().set_position(target_pos_);
        game_object().set_rotation(target_rot_);
    }
    const glm::mat4 now = game_object().world_matrix();
    // An exact comparison works because synced_ was read back from the same object. Kinematic
    // bodies go on regardless.
    if (now == synced_ && !is_kinematic) return;
    glm::vec3 pos;
    glm::quat rot;
    decompose(now, pos, rot);
    const btTransform t = to_bt(pos + rot * center_of_mass, rot);
    if (is_kinematic) {
        // Bullet reads a kinematic body's motion state during the step and derives its velocity
        // from the change in pose; setting the body directly would lose that velocity.
        motion_->setWorldTransform(t);
    } else {
        // Moved by code: a teleport.
        body_->setWorldTransform(t);
        motion_->setWorldTransform(t);
        body_->activate(true);
    }
    synced_ = now;
}

void Rigidbody::pull_transform() {
    if (!body_ || is_kinematic) return;
    // The body's own pose after the step, not the motion state's: with sub-steps Bullet hands the motion
    // state a pose blended by the remainder of its internal sub-step clock, which has run since the world
    // was made, so the same run read other poses depending on when in the scene it was driven.
    const btTransform& t = body_->getWorldTransform();
    const glm::quat rot = to_glm(t.getRotation());
    game_object().set_rotation(rot);
    // Undoes the centre-of-mass offset added in push_transform(). The rotation is already set, and
    // the same one turns the offset.
    game_object().set_position(to_glm(t.getOrigin()) - rot * center_of_mass);
    // Read back rather than composed from the pose, so that the next push_transform() finds
    // identical bits unless the object was moved.
    synced_ = game_object().world_matrix();
}

}  // namespace sy
