/*
 * Ties a collider's lifetime to Box2D fixtures. Enabling queues an attach, which finds the nearest
 * body or makes a static one, asks the subclass's build() for shapes and creates a fixture from
 * each. Detaching clears the collider's own state at once but leaves the destruction of Box2D
 * objects to run_when_safe. Each fixture's user data points back to its collider, and that link
 * must be cut before the collider goes.
 */
#include "platform/physics2d/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics2d/physics2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {
// Angle about z in radians, taken from where the rotation sends the x axis: a quarter turn gives
// (0, 1), so atan2(1, 0), about 1.571.
float z_angle(const glm::quat& q) {
    const glm::vec3 r = q * glm::vec3(1, 0, 0);
    return std::atan2(r.y, r.x);
}
}  // namespace

// A circle cannot be stretched, so the larger axis counts, without its sign: scale (-2, 1) gives
// 2.
float ShapeFrame::radius_scale() const { return std::max(std::abs(scale.x), std::abs(scale.y)); }

void Collider2D::describe(Describe<Collider2D>& d) {
    d.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("density", &Collider2D::density)
        .field("friction", &Collider2D::friction)
        .field("bounciness", &Collider2D::bounciness);
}

Physics2D& Collider2D::physics() const { return app().system<Physics2D>(); }

// Once attached, the stored answer holds, including null for a static body of its own. Before that
// the parents are searched, so callers get an answer while the attach is still queued.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (rb_ || own_body_) return rb_;
    Rigidbody2D* rb = game_object().get_component_in_parent<Rigidbody2D>();
    return rb && rb->is_active_and_enabled() ? rb : nullptr;
}

void Collider2D::on_enable() {
    if (attach_queued_) return;
    attach_queued_ = true;
    // The work holds a handle, not `this`, because the collider may be destroyed before it runs.
    // It may also have been disabled, or attached by its body, in the meantime, hence the checks
    // inside.
    physics().defer([h = Handle<Collider2D>(this)] {
        Collider2D* c = h.get();
        if (!c) return;
        c->attach_queued_ = false;
        if (c->is_active_and_enabled() && !c->body_) c->attach();
    });
}

void Collider2D::on_disable() { detach(); }

void Collider2D::refresh() {
    if (!is_active_and_enabled() || attach_queued_) return;  // a queued attach reads the new fields anyway
    physics().run_when_safe([h = Handle<Collider2D>(this)] {
        Collider2D* c = h.get();
        if (!c || !c->is_active_and_enabled()) return;
        c->detach();
        c->attach();
    });
}

// Creates fixtures, and perhaps a body, at once, so the world must not be locked. A second call
// while attached does nothing.
void Collider2D::attach() {
    if (body_) return;
    Physics2D& phys = physics();
    GameObject& go = game_object();
    layer_ = go.layer;
    ShapeFrame frame;
    // Scale is applied to the points by ShapeFrame, since a Box2D transform holds only position
    // and rotation.
    frame.scale = {go.lossy_scale().x, go.lossy_scale().y};
    Rigidbody2D* rb = game_object().get_component_in_parent<Rigidbody2D>();
    if (rb && rb->is_active_and_enabled()) {
        if (!rb->body()) return;  // the body attaches its colliders when it is made
        rb_ = rb;
        body_ = rb->body();
        own_body_ = false;
        if (&rb->game_object() != &go) {
            // The collider's object frame seen from the body's object.
            const glm::vec3 lp = rb->game_object().inverse_transform_point(go.position());
            const glm::quat rel = glm::inverse(rb->game_object().rotation()) * go.rotation();
            frame.xf.Set(b2Vec2(lp.x, lp.y), z_angle(rel));
        } else {
            frame.xf.SetIdentity();
        }
    } else {
        rb_ = nullptr;
        const glm::vec3 p = go.position();
        body_ = phys.create_static_body({p.x, p.y}, z_angle(go.rotation()));
        own_body_ = true;
        frame.xf.SetIdentity();
    }

    std::vector<std::unique_ptr<b2Shape>> shapes;
    build(frame, shapes);
    b2FixtureDef fd;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = bounciness;
    fd.isSensor = isTrigger;
    // This is how contacts and queries find their way from a fixture back to the collider;
    // detach() sets it to 0.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.reserve(shapes.size());
    // Each fixture would recompute the body's mass; do it once at the end instead.
    const float saved_density = fd.density;
    for (size_t i = 0; i < shapes.size(); ++i) {
        fd.shape = shapes[i].get();
        // CreateFixture recomputes mass only for a density above 0. Three shapes of density 1 go
        // in as 0, 0, 1, and the loop below then gives all three their real density.
        fd.density = i + 1 == shapes.size() ? saved_density : 0.0f;
        fixtures_.push_back(body_->CreateFixture(&fd));
    }
    for (b2Fixture* f : fixtures_) f->SetDensity(saved_density);
    if (rb_) {
        rb_->collider_attached(this);
        // SetDensity does not touch the body's mass, so this has to come after the densities are
        // final.
        rb_->update_mass();
    }
}

// With `body_going` the caller is destroying the body itself, so fixtures are only unlinked here
// and not destroyed a second time.
void Collider2D::detach(bool body_going) {
    if (!body_) return;
    physics().forget_collider(this);
    // The members are copied and cleared first: the collider can attach again, or be destroyed,
    // while the queued work still holds what it needs.
    b2Body* body = body_;
    auto fixtures = std::move(fixtures_);
    fixtures_.clear();
    const bool own = own_body_;
    Rigidbody2D* rb = rb_;
    body_ = nullptr;
    rb_ = nullptr;
    own_body_ = false;
    if (rb && !body_going) rb->collider_detached(this);
    // Nothing may point back at this collider once it is gone, even if the fixtures wait for a safe moment.
    for (b2Fixture* f : fixtures) f->GetUserData().pointer = 0;
    if (body_going) return;  // the body takes its fixtures with it
    physics().run_when_safe([&phys = physics(), body, fixtures, own] {
        if (own) {
            // Destroying a static body also destroys its fixtures, so they need no separate call.
            phys.destroy_b2_body(body);
            return;
        }
        for (b2Fixture* f : fixtures) body->DestroyFixture(f);
    });
}

void Collider2D::set_layer_quietly() { layer_ = game_object().layer; }

void Collider2D::refilter() {
    layer_ = game_object().layer;
    // Refilter makes Box2D ask ShouldCollide again for existing contacts, which reads the layer
    // stored just above.
    for (b2Fixture* f : fixtures_) f->Refilter();
}

}  // namespace sy
