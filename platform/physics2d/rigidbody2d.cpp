/*
 * Ties a scene object to a Box2D body. Enabling creates the body from the fields once the world is
 * safe to change, and disabling saves the velocities and gives the body up. Around a step,
 * push_transform_if_moved carries mass, layer and pose changes to the body, and pull_transform
 * writes the result back; both share the synced pose, which tells a move by game code from one by
 * physics. While there is no body, getters fall back on fields or the transform.
 */
#include "platform/physics2d/rigidbody2d.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics2d/collider2d.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {
// Degrees per radian: multiply to get degrees, divide to get radians. 90 degrees per second
// divided by it is about 1.57.
constexpr float kDeg = 180.0f / glm::pi<float>();

b2BodyType to_b2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

float z_angle_rad(const GameObject& go) {
    const glm::quat q = go.rotation();
    // Rotation about z of the object's right vector, which is all a side view keeps.
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    return std::atan2(r.y, r.x);
}
}  // namespace

void Rigidbody2D::describe(Describe<Rigidbody2D>& d) {
    d.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("useAutoMass", &Rigidbody2D::useAutoMass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("drag", &Rigidbody2D::drag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("fixedRotation", &Rigidbody2D::fixedRotation)
        .field("isBullet", &Rigidbody2D::isBullet)
        .field("velocity", &Rigidbody2D::velocity)
        .field("angularVelocity", &Rigidbody2D::angularVelocity)
        .field("centerOfMass", &Rigidbody2D::center_of_mass_);
}

Physics2D& Rigidbody2D::physics() const { return app().system<Physics2D>(); }

void Rigidbody2D::awake() {
    // A centre of mass given in the scene file counts as set.
    if (center_of_mass_ != glm::vec2(0.0f)) has_center_of_mass_ = true;
}

void Rigidbody2D::on_enable() {
    Physics2D& phys = physics();
    phys.add_body(this);
    // This may run later, when the component is gone or disabled again, hence the handle and the
    // checks. Testing body_ keeps two queued enables from making two bodies.
    phys.run_when_safe([h = Handle<Rigidbody2D>(this)] {
        if (Rigidbody2D* rb = h.get(); rb && rb->is_active_and_enabled() && !rb->body_) rb->create_body();
    });
}

void Rigidbody2D::on_disable() {
    Physics2D& phys = physics();
    phys.remove_body(this);
    // Saved before the body goes, so that create_body starts the next one at the same speed.
    if (body_) {
        velocity = get_velocity();
        angularVelocity = get_angular_velocity();
    }
    destroy_body();
}

void Rigidbody2D::create_body() {
    Physics2D& phys = physics();
    GameObject& go = game_object();
    b2BodyDef def;
    def.type = to_b2(bodyType);
    const glm::vec3 p = go.position();
    def.position.Set(p.x, p.y);
    def.angle = z_angle_rad(go);
    def.linearVelocity.Set(velocity.x, velocity.y);
    def.angularVelocity = angularVelocity / kDeg;
    def.linearDamping = drag;
    def.angularDamping = angularDrag;
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.bullet = isBullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = phys.world().CreateBody(&def);
    // The body starts at the object's pose, so the next push sees no move and doesn't teleport it.
    synced_pos_ = {p.x, p.y};
    synced_angle_ = def.angle;
    // Colliders on this object and below it that were enabled first join now.
    for (Collider2D* c : go.get_components_in_children<Collider2D>()) {
        // Colliders that answer to another body, though below this object, are left to it.
        if (c->is_active_and_enabled() && c->attachedRigidbody() == this) c->attach();
    }
    update_mass();
}

void Rigidbody2D::destroy_body() {
    if (!body_) return;
    // Iterates a copy, because collider_detached erases from colliders_.
    const auto cols = colliders_;
    for (Collider2D* c : cols) c->detach(true);
    colliders_.clear();
    // Cleared first, so the methods here stop using the body even if its destruction has to wait.
    // The lambda holds the raw pointer and not this, which may be gone by then.
    b2Body* b = body_;
    body_ = nullptr;
    physics().run_when_safe([&phys = physics(), b] { phys.destroy_b2_body(b); });
}

void Rigidbody2D::collider_attached(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
    // Only marked here: many colliders attached in a row cost one recalculation, at the next push.
    mass_dirty_ = true;
}

void Rigidbody2D::collider_detached(Collider2D* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    mass_dirty_ = true;
}

void Rigidbody2D::update_mass() {
    mass_dirty_ = false;
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' densities, so an earlier override is never scaled twice.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    if (!useAutoMass && mass > 0.0f) {
        // Keep the shape of the inertia, scaled to the configured mass.
        const float scale = md.mass > 0.0f ? mass / md.mass : 1.0f;
        // Inertia from Box2D is about the body origin; move it to the centroid before scaling.
        const float i_centroid = md.I - md.mass * b2Dot(md.center, md.center);
        // With shapes of mass 2, inertia 5 and centre (1, 0), the centroid inertia is 5 - 2 = 3. A
        // configured mass of 6 scales it by 3 to 9, and moving back to the origin gives 9 + 6 =
        // 15.
        md.mass = mass;
        float ic = i_centroid * scale;
        // Shapes without mass give no inertia to scale, so a mass of 2 gets 0.2 here.
        if (ic <= 0.0f) ic = mass * 0.1f;
        md.I = ic + mass * b2Dot(md.center, md.center);
    }
    if (has_center_of_mass_) {
        // Inertia about the centroid stays the same while the centre moves. With mass 2 and
        // inertia 5, going from (1, 0) to (0, 2) gives 3, then 3 + 2 * 4 = 11.
        const float i_centroid = md.I - md.mass * b2Dot(md.center, md.center);
        md.center.Set(center_of_mass_.x, center_of_mass_.y);
        md.I = i_centroid + md.mass * b2Dot(md.center, md.center);
    }
    // SetMassData would turn a mass of zero into 1 kg.
    if (md.mass <= 0.0f) return;
    body_->SetMassData(&md);
}

void Rigidbody2D::set_body_type(RigidbodyType2D t) {
    bodyType = t;
    if (!body_) return;
    // Applied at the next step: a type change touches every shape in the broad phase, and so does a
    // layer change made in the same frame (a released line does both); one touch is enough.
    physics().defer([h = Handle<Rigidbody2D>(this)] {
        Rigidbody2D* rb = h.get();
        // Compared when it runs, not when queued: a switch to Kinematic and back before then
        // leaves nothing to do, and of several queued changes the first applies the latest type.
        if (!rb || !rb->body_ || rb->body_->GetType() == to_b2(rb->bodyType)) return;
        for (Collider2D* c : rb->colliders_) c->set_layer_quietly();
        rb->body_->SetType(to_b2(rb->bodyType));
        rb->update_mass();
        rb->body_->SetAwake(true);
    });
}

glm::vec2 Rigidbody2D::get_velocity() const {
    if (!body_) return velocity;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(glm::vec2 v) {
    // Kept in the field too, so a velocity set before the body exists is used by create_body.
    velocity = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::get_angular_velocity() const { return body_ ? body_->GetAngularVelocity() * kDeg : angularVelocity; }

void Rigidbody2D::set_angular_velocity(float deg_per_s) {
    angularVelocity = deg_per_s;
    if (body_) body_->SetAngularVelocity(deg_per_s / kDeg);
}

glm::vec2 Rigidbody2D::position() const {
    if (!body_) {
        const glm::vec3 p = game_object().position();
        return {p.x, p.y};
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return (body_ ? body_->GetAngle() : z_angle_rad(game_object())) * kDeg; }

void Rigidbody2D::set_mass(float m) {
    mass = m;
    // Otherwise update_mass would go on using the densities. It also ignores a mass of zero or
    // less.
    useAutoMass = false;
    update_mass();
}

void Rigidbody2D::set_gravity_scale(float g) {
    gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}

glm::vec2 Rigidbody2D::center_of_mass() const {
    if (!body_) return center_of_mass_;
    const b2Vec2 c = body_->GetLocalCenter();
    return {c.x, c.y};
}

void Rigidbody2D::set_center_of_mass(glm::vec2 local) {
    center_of_mass_ = local;
    // Unlike in awake, a centre of (0, 0) set here counts as set.
    has_center_of_mass_ = true;
    update_mass();
}

glm::vec2 Rigidbody2D::world_center_of_mass() const {
    if (!body_) return position();
    const b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody2D::add_force(glm::vec2 f) {
    // True wakes a sleeping body. Without a body the force is dropped, not kept for later.
    if (body_) body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

void Rigidbody2D::add_torque(float t) {
    if (body_) body_->ApplyTorque(t, true);
}

void Rigidbody2D::add_impulse(glm::vec2 j) {
    if (body_) body_->ApplyLinearImpulseToCenter(b2Vec2(j.x, j.y), true);
}

void Rigidbody2D::move_position(glm::vec2 p) {
    if (!body_) return;
    if (body_->GetType() == b2_kinematicBody) {
        // Reach the point over the next step.
        const float dt = app().time().fixed_delta_time;
        const b2Vec2 cur = body_->GetPosition();
        // Going from x = 1 to 2 with a step of 0.02 s needs a velocity of 50. The step length must
        // not be zero.
        body_->SetLinearVelocity(b2Vec2((p.x - cur.x) / dt, (p.y - cur.y) / dt));
    } else {
        // The synced pose is left alone, so the next push sees an unmoved object and doesn't undo
        // this.
        body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    }
}

void Rigidbody2D::wake_up() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::push_transform_if_moved() {
    if (!body_) return;
    if (mass_dirty_) update_mass();
    for (Collider2D* c : colliders_)
        if (c->layer() != c->game_object().layer) c->refilter();
    const glm::vec3 p = game_object().position();
    const float a = z_angle_rad(game_object());
    // The tolerance hides rounding. The remainder compares angles across the wrap: pi and -pi
    // differ by a full turn, which comes out as 0.
    if (std::abs(p.x - synced_pos_.x) > 1e-4f || std::abs(p.y - synced_pos_.y) > 1e-4f ||
        std::abs(std::remainder(a - synced_angle_, 2.0f * glm::pi<float>())) > 1e-4f) {
        body_->SetTransform(b2Vec2(p.x, p.y), a);
        body_->SetAwake(true);
        synced_pos_ = {p.x, p.y};
        synced_angle_ = a;
    }
}

void Rigidbody2D::pull_transform() {
    // Static and sleeping bodies don't move in the step, so their objects are left untouched.
    if (!body_ || body_->GetType() == b2_staticBody || !body_->IsAwake()) return;
    GameObject& go = game_object();
    const b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    const glm::vec3 old = go.position();
    go.set_position({p.x, p.y, old.z});
    // This replaces the whole rotation, so a tilt about x or y is lost, while z in the position is
    // kept.
    go.set_rotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    // Read back what the transform holds, so rounding in a parent's matrix never looks like a move.
    const glm::vec3 now = go.position();
    synced_pos_ = {now.x, now.y};
    synced_angle_ = z_angle_rad(go);
}

}  // namespace sy
