/*
 * Runs the Bullet world: it makes objects for static colliders and triggers, steps the simulation,
 * reports contacts and answers ray, sweep and overlap queries. A solid collider under an enabled
 * body gets no object here; it marks the body dirty, and the body is rebuilt at the next sync. A
 * step pushes scene transforms in, simulates, pulls the results back, then compares the touching
 * pairs with those of the step before to choose enter, stay or exit. Queries do the same sync
 * first, so they see objects moved since the last step.
 */
#include "platform/physics3d/physics3d.hpp"

#include <algorithm>

#include <glm/gtx/matrix_decompose.hpp>

#include "platform/physics3d/bt_convert.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void decompose(const glm::mat4& m, glm::vec3& position, glm::quat& rotation) {
    glm::vec3 scale, skew;
    glm::vec4 persp;
    if (!glm::decompose(m, scale, rotation, position, skew, persp)) {
        // glm refuses a singular matrix, such as one with a zero scale on an axis. The translation
        // column still holds the position, and the rotation becomes identity.
        position = glm::vec3(m[3]);
        rotation = glm::quat(1, 0, 0, 0);
    }
    rotation = glm::normalize(rotation);
}

namespace {
// Kept in a Bullet object's user index to tell which class its untyped user pointer refers to. The
// pointer is cast only after the tag is checked.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// An object with neither tag counts as layer 0.
int layer_of(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderTag) return static_cast<const Collider3D*>(o->getUserPointer())->game_object().layer;
    if (o->getUserIndex() == kBodyTag) return static_cast<const Rigidbody*>(o->getUserPointer())->game_object().layer;
    return 0;
}

// Installing a filter callback replaces Bullet's own group and mask test, so that test is repeated
// here before the layer matrix is asked. Bullet calls it when it is about to add a pair, not for
// pairs it already holds.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const Physics3D& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return world.layers_collide(layer_of(a), layer_of(b));
    }
    const Physics3D& world;
};
}  // namespace

Physics3D::Physics3D(App& app) : app_(app) {
    // All bits set: every layer collides with every other until ignore_layer_collision() clears a
    // pair.
    matrix_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these four helpers, so they are built first and have to
    // outlive it. The same goes for the filter given to the pair cache below.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(to_bt(gravity_));
    filter_ = std::make_unique<LayerFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

Physics3D::~Physics3D() {
    // Bodies and colliders own their Bullet objects, so these are taken out while the world still
    // exists.
    for (auto* b : bodies_) b->release(*this);
    for (auto* c : colliders_)
        if (c->own_object()) {
            world_->removeCollisionObject(c->own_object());
            c->own_object_slot().reset();
            c->own_shape().reset();
        }
}

void Physics3D::set_gravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(to_bt(g));
    // Dirty bodies are rebuilt at the next sync, after the world has the new gravity.
    for (auto* b : bodies_) b->dirty = true;
}

void Physics3D::ignore_layer_collision(int a, int b, bool ignore) {
    // A row of the matrix has 32 bits, one for each layer; a pair outside 0 to 31 is ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        // Both rows change so the matrix stays symmetric and layers_collide() can read just one.
        // Ignoring 3 and 8 clears bit 8 of row 3 and bit 3 of row 8.
        matrix_[static_cast<size_t>(a)] &= ~(1u << b);
        matrix_[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        matrix_[static_cast<size_t>(a)] |= 1u << b;
        matrix_[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics3D::layers_collide(int a, int b) const {
    // Layers outside the matrix count as colliding.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

// Finds the collider behind a Bullet object. For a body, child_index picks from parts(), so that
// list has to keep the order of the children in the body's compound shape. An index out of range,
// such as the -1 some queries pass, gives the first part.
Collider3D* Physics3D::collider_of(const btCollisionObject* o, int child_index) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider3D*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        auto& parts = rb->parts();
        if (parts.empty()) return nullptr;
        if (child_index >= 0 && child_index < static_cast<int>(parts.size())) return parts[static_cast<size_t>(child_index)];
        return parts.front();
    }
    return nullptr;
}

void Physics3D::add_collider(Collider3D& c) {
    // A body that wakes before its child colliders adds them once; their own enable must not add them twice.
    if (c.own_object()) remove_collider(c);
    // remove_collider() may just have taken the entry out; the search keeps each collider in the
    // list once.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
    Rigidbody* body = c.game_object().get_component_in_parent<Rigidbody>();
    // A disabled body counts as none, so its colliders become static until add_body() takes them
    // over.
    if (body && !body->is_active_and_enabled()) body = nullptr;
    // Set for triggers too, so that their events and hits can name the body although they keep an
    // object of their own.
    c.body_slot() = Handle<Rigidbody>(body);
    if (body && !c.is_trigger) {
        body->dirty = true;
        return;
    }
    // A static collider, or a trigger: an object of its own that follows the transform.
    auto inner = c.make_shape(c.game_object().lossy_scale());
    auto compound = std::make_unique<btCompoundShape>();
    // The object's transform carries no scale, so the offset is scaled here: a center of (0, 1, 0)
    // at scale 2 lies 2 units up. A compound does not own its children, hence the release();
    // remove_collider() deletes them.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(c.center * c.game_object().lossy_scale())), inner.release());
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(compound.get());
    glm::vec3 p;
    glm::quat q;
    decompose(c.game_object().world_matrix(), p, q);
    obj->setWorldTransform(to_bt(p, q));
    obj->setUserPointer(&c);
    obj->setUserIndex(kColliderTag);
    obj->setFriction(c.friction);
    obj->setRestitution(c.bounciness);
    int group = btBroadphaseProxy::StaticFilter;
    // Static objects accept every group but static, since two of them never need to push each
    // other.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (c.is_trigger) {
        // Bullet still finds contacts for a trigger but applies no force, which lets
        // collect_and_dispatch() see the overlap.
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        // A trigger on a body travels with it, so it is kinematic and may also meet static
        // colliders; one without a body leaves those out.
        group = body ? btBroadphaseProxy::SensorTrigger | btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::SensorTrigger;
        mask = body ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    } else {
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    c.own_shape() = std::move(compound);
    // The world stores a plain pointer; the collider's slot owns the object.
    world_->addCollisionObject(obj.get(), group, mask);
    c.own_object_slot() = std::move(obj);
    // sync_before_step() compares against this matrix and skips the collider until it moves.
    c.synced_ = c.game_object().world_matrix();
}

void Physics3D::remove_collider(Collider3D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    if (c.own_object()) {
        world_->removeCollisionObject(c.own_object());
        // The cast holds because add_collider() stores nothing but compounds in this slot.
        if (auto* compound = static_cast<btCompoundShape*>(c.own_shape().get()))
            for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
                // Bullet fills the gap of a removed child with the last one, so going from the end
                // keeps the remaining indices valid.
                btCollisionShape* child = compound->getChildShape(i);
                compound->removeChildShapeByIndex(i);
                delete child;
            }
        // The object points at its shape, so it goes first.
        c.own_object_slot().reset();
        c.own_shape().reset();
    }
    // The body has to be rebuilt without this part.
    if (Rigidbody* b = c.attached_rigidbody()) b->dirty = true;
    // Pairs that name this collider end quietly.
    for (auto it = previous_.begin(); it != previous_.end();)
        it = (it->first.first == &c || it->first.second == &c) ? previous_.erase(it) : std::next(it);
}

void Physics3D::add_body(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
    b.dirty = true;
    // Colliders that were static until now join the body.
    for (auto* c : b.game_object().get_components_in_children<Collider3D>(false))
        if (c->is_active_and_enabled()) {
            // Removing drops the static object, and adding looks up the parent body again. The
            // remembered pairs go too, so a contact that lasts through the change is reported as
            // enter once more.
            remove_collider(*c);
            add_collider(*c);
        }
}

void Physics3D::remove_body(Rigidbody& b) {
    b.release(*this);
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    for (auto* c : b.game_object().get_components_in_children<Collider3D>(false))
        if (c->is_active_and_enabled() && c->attached_rigidbody() == &b) {
            // Cleared before the removal so that the leaving body is not marked dirty again.
            // add_collider() then makes the collider static unless it finds an enabled body.
            c->body_slot().reset();
            remove_collider(*c);
            add_collider(*c);
        }
}

void Physics3D::mark_dirty(Rigidbody& b) { b.dirty = true; }

// Builds a dirty body now, for callers that need its Bullet body before the next sync.
void Physics3D::ensure_built(Rigidbody& b) {
    if (b.dirty && b.is_active_and_enabled()) b.rebuild(*this);
}

// The world does not own actions; a caller has to remove one before destroying it.
void Physics3D::add_action(btActionInterface* a) { world_->addAction(a); }
void Physics3D::remove_action(btActionInterface* a) { world_->removeAction(a); }

void Physics3D::sync_before_step() {
    // Rebuilding comes first, so that the transforms below are pushed to the bodies that will be
    // simulated.
    for (auto* b : bodies_)
        if (b->dirty) b->rebuild(*this);
    for (auto* b : bodies_) b->push_transform();
    for (auto* c : colliders_) {
        // Solid colliders on a body have no object of their own and move with the body.
        if (!c->own_object()) continue;
        const glm::mat4 now = c->game_object().world_matrix();
        if (now == c->synced_) continue;
        glm::vec3 p;
        glm::quat q;
        decompose(now, p, q);
        // Only position and rotation are passed on; a changed scale needs Collider3D::rebuild().
        c->own_object()->setWorldTransform(to_bt(p, q));
        // Refreshes the broadphase box at once, so that a query right after this sync finds the
        // object in its new place.
        world_->updateSingleAabb(c->own_object());
        c->synced_ = now;
    }
}

void Physics3D::sync_after_step() {
    for (auto* b : bodies_) b->pull_transform();
}

void Physics3D::physics_step(float dt) {
    if (!auto_simulation) return;
    // With nothing registered and no remembered pairs the step is skipped and not counted.
    if (colliders_.empty() && bodies_.empty() && previous_.empty()) return;
    ++steps_;
    sync_before_step();
    // A maximum of 0 makes Bullet take a single step of exactly dt, without its time accumulator.
    if (substeps_ <= 1) world_->stepSimulation(dt, 0, dt);
    // A hair over dt, so rounding never leaves one internal step short; Bullet drops the remainder at the
    // step cap, and forces applied before the step act on every internal step.
    else world_->stepSimulation(dt * 1.001f, substeps_, dt / static_cast<float>(substeps_));
    sync_after_step();
    // Comes after the transforms are pulled back, so callbacks see objects where the step left
    // them.
    collect_and_dispatch();
}

namespace {
// Behaviours told about a collider's contacts: those on its object, and on its body's object.
std::vector<Behaviour*> listeners_of(Collider3D& c) {
    // A separate list, because a callback may add or remove components while it is being walked.
    std::vector<Behaviour*> out;
    auto add = [&out](GameObject& g) {
        if (!g.active_in_hierarchy()) return;
        for (const auto& b : g.components())
            if (!b->destroyed()) out.push_back(b.get());
    };
    add(c.game_object());
    // The body's object is added only when it differs from the collider's, so nobody is told
    // twice.
    if (Rigidbody* rb = c.attached_rigidbody(); rb && &rb->game_object() != &c.game_object()) add(rb->game_object());
    return out;
}
}  // namespace

// Gathers this step's contact points into one record for each collider pair, compares the pairs
// with previous_, and sends the callbacks only when all records are complete.
void Physics3D::collect_and_dispatch() {
    std::map<PairKey, PairInfo> current;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& cp = m->getContactPoint(k);
            // Bullet also keeps points of shapes that are merely close. A gap of 0.01 counts as
            // touching, 0.05 does not; overlap has a negative distance.
            if (cp.getDistance() > 0.02f) continue;
            Collider3D* c0 = collider_of(o0, cp.m_index0);
            Collider3D* c1 = collider_of(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Ordering by address gives a pair the same key whichever way round Bullet reports it,
            // which the comparison with previous_ depends on.
            const bool swap = c1 < c0;
            Collider3D* a = swap ? c1 : c0;
            Collider3D* b = swap ? c0 : c1;
            // The first point of a pair creates the record; later points only add to it.
            auto [it, fresh] = current.try_emplace(PairKey(a, b));
            PairInfo& info = it->second;
            if (fresh) {
                info.a = Handle<Collider3D>(a);
                info.b = Handle<Collider3D>(b);
                info.trigger = a->is_trigger || b->is_trigger;
                // for_a is what a's listeners receive, so it describes b, and the other way round.
                info.for_a = {b, b->attached_rigidbody(), &b->game_object(), {}, {}, {}};
                info.for_b = {a, a->attached_rigidbody(), &a->game_object(), {}, {}, {}};
                const glm::vec3 va = a->attached_rigidbody() ? a->attached_rigidbody()->velocity() : glm::vec3(0.0f);
                const glm::vec3 vb = b->attached_rigidbody() ? b->attached_rigidbody()->velocity() : glm::vec3(0.0f);
                // The other side's velocity minus one's own, with colliders that have no body at
                // rest. If a moves at 5 and b at 2 along an axis, a is told -3 and b is told 3.
                info.for_a.relative_velocity = vb - va;
                info.for_b.relative_velocity = va - vb;
            }
            if (!info.trigger) {
                // normalWorldOnB points from body 1 towards body 0.
                const glm::vec3 normal_on_0 = to_glm(cp.m_normalWorldOnB);
                // Makes the normal point from b towards a; after a swap a is Bullet's body 1, so
                // the sign flips.
                const glm::vec3 n_a = swap ? -normal_on_0 : normal_on_0;
                const glm::vec3 impulse = n_a * cp.getAppliedImpulse();
                // Position A lies on body 0 and position B on body 1, so a swap exchanges them as
                // well.
                info.for_a.contacts.push_back({to_glm(swap ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA()), n_a, cp.getDistance()});
                info.for_b.contacts.push_back({to_glm(swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB()), -n_a, cp.getDistance()});
                // The two sides get equal and opposite sums over all points of the pair.
                info.for_a.impulse += impulse;
                info.for_b.impulse -= impulse;
            }
        }
    }
    // Holds handles and a copy of the contact data, so that a queued call does not depend on what
    // earlier callbacks do to the pair lists.
    struct Call {
        Handle<Collider3D> self, other;
        int kind;  // 0 enter, 1 stay, 2 exit
        bool trigger;
        Collision3D about_other;
    };
    std::vector<Call> calls;
    for (auto& [key, info] : current) {
        // A pair already known from the step before is a stay, otherwise an enter.
        const int kind = previous_.count(key) ? 1 : 0;
        calls.push_back({info.a, info.b, kind, info.trigger, info.for_a});
        calls.push_back({info.b, info.a, kind, info.trigger, info.for_b});
    }
    // Pairs that stopped touching. The exit carries the data of the last step in which they
    // touched, and is left out if either collider no longer exists.
    for (auto& [key, info] : previous_)
        if (!current.count(key) && info.a && info.b) {
            calls.push_back({info.a, info.b, 2, info.trigger, info.for_a});
            calls.push_back({info.b, info.a, 2, info.trigger, info.for_b});
        }
    // Replaced before any callback runs, so a collider removed inside one is erased from the list
    // that the next step compares with.
    previous_ = std::move(current);
    // Dispatch after the bookkeeping: a callback may destroy, disable or move anything.
    for (auto& call : calls) {
        // Looked up again for each call, since an earlier callback may have destroyed either
        // collider.
        Collider3D* self = call.self.get();
        Collider3D* other = call.other.get();
        if (!self || !other) continue;
        for (Behaviour* b : listeners_of(*self)) {
            if (b->destroyed()) continue;
            if (call.trigger) {
                if (call.kind == 0) b->on_trigger_enter(*other);
                else if (call.kind == 1) b->on_trigger_stay(*other);
                else b->on_trigger_exit(*other);
            } else {
                if (call.kind == 0) b->on_collision_enter(call.about_other);
                else if (call.kind == 1) b->on_collision_stay(call.about_other);
                else b->on_collision_exit(call.about_other);
            }
            // Once either collider is gone, the remaining listeners would be handed a reference to
            // it, so they are skipped.
            if (!call.self || !call.other) break;
        }
    }
}

bool Physics3D::layer_ok(const btCollisionObject* o, int mask, bool hit_triggers) const {
    if (!hit_triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    const int layer = layer_of(o);
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

namespace {
// Adds the layer mask and trigger choice to any of Bullet's query callbacks; the extra constructor
// arguments go to that base. Its needsCollision() replaces the group and mask test, so only the
// layer mask and the trigger flag decide.
template <class Base>
struct Filtered : Base {
    template <class... A>
    Filtered(const Physics3D& w, int m, bool t, A&&... a) : Base(std::forward<A>(a)...), world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        // Each bit admits one layer: mask 5 lets layers 0 and 2 through.
        return (static_cast<unsigned>(mask) >> layer_of(o)) & 1u;
    }
    const Physics3D& world;
    int mask;
    bool triggers;
};

// Body and game object are taken from the collider, so all three are null when the Bullet object
// leads to no collider. Callers check for that.
void fill_hit(RaycastHit& hit, const btCollisionObject* o, int child, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = to_glm(point);
    hit.normal = glm::normalize(to_glm(normal));
    hit.distance = distance;
    hit.collider = Physics3D::collider_of(o, child);
    hit.rigidbody = hit.collider ? hit.collider->attached_rigidbody() : nullptr;
    hit.game_object = hit.collider ? &hit.collider->game_object() : nullptr;
}

// A closest-hit callback that also remembers which part of a compound was hit, so that
// collider_of() can name the right collider of a body.
struct ClosestWithPart : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int part = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // For a convex child of a compound Bullet puts the child's index in this field. Only hits
        // at least as near as the one held arrive here, so the last value stored belongs to the
        // closest hit.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};
}  // namespace

bool Physics3D::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, RaycastHit& hit,
                        int layer_mask, bool hit_triggers) {
    // A zero vector cannot be normalized, so it hits nothing.
    if (glm::length(direction) < 1e-9f) return false;
    sync_before_step();
    const glm::vec3 d = glm::normalize(direction);
    // The end point is computed from max_distance, so that has to be finite.
    const btVector3 from = to_bt(origin), to = to_bt(origin + d * max_distance);
    Filtered<ClosestWithPart> cb(*this, layer_mask, hit_triggers, from, to);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // Bullet reports a fraction of the ray: 0.25 of a maximum of 40 is a distance of 10.
    fill_hit(hit, cb.m_collisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * max_distance);
    return hit.collider != nullptr;
}

std::vector<RaycastHit> Physics3D::raycast_all(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                               int layer_mask, bool hit_triggers) {
    std::vector<RaycastHit> out;
    if (glm::length(direction) < 1e-9f) return out;
    sync_before_step();
    const glm::vec3 d = glm::normalize(direction);
    const btVector3 from = to_bt(origin), to = to_bt(origin + d * max_distance);
    Filtered<btCollisionWorld::AllHitsRayResultCallback> cb(*this, layer_mask, hit_triggers, from, to);
    world_->rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit h;
        // Bullet's all-hits callback keeps no child index, so a hit on a body with several parts
        // names the first one.
        fill_hit(h, cb.m_collisionObjects[i], -1, cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * max_distance);
        if (h.collider) out.push_back(h);
    }
    // Bullet delivers the hits in no useful order; callers get the nearest first.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

namespace {
// Shared by sphere_cast() and box_cast(), which sync the world before calling it. The shape moves
// in a straight line without turning, and triggers are left out.
bool sweep(Physics3D& w, btDiscreteDynamicsWorld& world, btConvexShape& shape, const glm::vec3& from, const glm::quat& rot,
           const glm::vec3& direction, float max_distance, RaycastHit& hit, int layer_mask) {
    if (glm::length(direction) < 1e-9f) return false;
    const glm::vec3 d = glm::normalize(direction);
    const btTransform a = to_bt(from, rot), b = to_bt(from + d * max_distance, rot);
    Filtered<btCollisionWorld::ClosestConvexResultCallback> cb(w, layer_mask, false, a.getOrigin(), b.getOrigin());
    world.convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return false;
    // The distance is how far the shape travels before it touches, not how far the contact point
    // is from the start.
    fill_hit(hit, cb.m_hitCollisionObject, -1, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * max_distance);
    return hit.collider != nullptr;
}
}  // namespace

bool Physics3D::sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance, RaycastHit& hit,
                            int layer_mask) {
    sync_before_step();
    // The lower limit keeps a zero or negative radius from making a degenerate shape.
    btSphereShape shape(std::max(1e-3f, radius));
    return sweep(*this, *world_, shape, origin, glm::quat(1, 0, 0, 0), direction, max_distance, hit, layer_mask);
}

bool Physics3D::box_cast(const glm::vec3& center, const glm::vec3& half_extents, const glm::vec3& direction, const glm::quat& orientation,
                         float max_distance, RaycastHit& hit, int layer_mask) {
    sync_before_step();
    btBoxShape shape(to_bt(glm::max(half_extents, glm::vec3(1e-3f))));
    return sweep(*this, *world_, shape, center, orientation, direction, max_distance, hit, layer_mask);
}

// Lists the colliders touching a sphere by testing a temporary object, which is never added to the
// world, against the objects in it.
std::vector<Collider3D*> Physics3D::overlap_sphere(const glm::vec3& center, float radius, int layer_mask, bool hit_triggers) {
    sync_before_step();
    btSphereShape shape(std::max(1e-3f, radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    struct Collect : btCollisionWorld::ContactResultCallback {
        const Physics3D* world;
        const btCollisionObject* probe;
        int mask;
        bool triggers;
        std::vector<Collider3D*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            return (static_cast<unsigned>(mask) >> layer_of(o)) & 1u;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int index0, const btCollisionObjectWrapper* b, int,
                                 int index1) override {
            // Bullet may pass the probe as either of the two objects, so it is recognized by
            // address, and the child index is taken from the other side.
            const bool a_is_probe = a->getCollisionObject() == probe;
            const btCollisionObject* other = a_is_probe ? b->getCollisionObject() : a->getCollisionObject();
            const int idx = a_is_probe ? index1 : index0;
            // Several contact points can name the same collider; it is listed once.
            if (Collider3D* c = Physics3D::collider_of(other, idx); c && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.mask = layer_mask;
    cb.triggers = hit_triggers;
    // Results are delivered before this call returns, so the shape, the probe and the callback can
    // live on the stack.
    world_->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace sy
