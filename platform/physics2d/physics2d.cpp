/*
 * Runs the Box2D world for the app: stepping, contact events and spatial queries. A step does the
 * queued work, copies moved transforms into bodies, simulates, copies results back, then compares
 * the touching pairs with those of the step before to send enter, stay and exit. Changes to the
 * world go through run_when_safe(), which queues them while a step or a dispatch is running.
 * Queries flush that queue first, so outside a step they see recent changes.
 */
#include "platform/physics2d/physics2d.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cmath>

#include <box2d/b2_distance.h>

#include "platform/physics2d/collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/physics2d/wheel_joint2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {

// Null for a fixture whose collider has detached while the fixture itself still waits to be
// destroyed, so callers must allow for it.
Collider2D* collider_of(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Joints go away with their bodies; the joint behaviour must forget its pointer then.
class JointGoodbye : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) j->joint_destroyed_with_body();
    }
    void SayGoodbye(b2Fixture*) override {}
};
// One instance serves all worlds, since it finds its target through the joint's user data.
JointGoodbye g_goodbye;  // stateless

// The filter shared by all queries. It reads the collider's stored layer, not the Box2D filter
// data, which this code leaves at its defaults.
bool query_accepts(const Physics2D& phys, b2Fixture* f, LayerMask mask) {
    const Collider2D* c = collider_of(f);
    if (!c || !c->is_active_and_enabled()) return false;
    if (!mask.contains(c->layer())) return false;
    if (f->IsSensor() && !phys.queries_hit_triggers) return false;
    return true;
}

}  // namespace

Physics2D::Physics2D(App& app) : app_(app), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    // All bits set: each layer collides with each other one until told otherwise.
    matrix_.fill(0xffffffffu);
    world_->SetContactFilter(this);
    world_->SetDestructionListener(&g_goodbye);
}

// The world is torn down explicitly while this object, its contact filter, is still whole; with
// the listener removed first, no joint behaviour is called during that.
Physics2D::~Physics2D() {
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

glm::vec2 Physics2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::set_gravity(glm::vec2 g) { world_->SetGravity(b2Vec2(g.x, g.y)); }

// Row a holds a bit for each layer that a may touch. Both rows are changed to keep the matrix
// symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. Layers outside 0 to 31 are
// ignored, as shifting by them would be undefined.
void Physics2D::ignore_layer_collision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        matrix_[ua] &= ~(1u << b);
        matrix_[ub] &= ~(1u << a);
    } else {
        matrix_[ua] |= 1u << b;
        matrix_[ub] |= 1u << a;
    }
    // Pairs that already touch must be looked at again.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool Physics2D::get_ignore_layer_collision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

int Physics2D::collision_mask(int layer) const {
    if (layer < 0 || layer >= 32) return 0;
    return static_cast<int>(matrix_[static_cast<size_t>(layer)]);
}

// Box2D asks this for a new pair and again after Refilter. The answer is kept in the contact, so a
// change of layer or matrix has no effect on existing contacts without a Refilter.
bool Physics2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = collider_of(a);
    const Collider2D* cb = collider_of(b);
    if (!ca || !cb) return false;
    const int la = ca->layer(), lb = cb->layer();
    // One row is enough because the matrix is symmetric. The & 31 keeps the index and the shift in
    // range, so layer 33 is looked up as 1.
    return (matrix_[static_cast<size_t>(la & 31)] & (1u << (lb & 31))) != 0;
}

// Covers callbacks as well as the step itself: during dispatch the world is unlocked, but the
// events still to be sent hold contact pointers that a destroyed fixture would leave dangling.
bool Physics2D::busy() const { return stepping_ || dispatching_ > 0 || world_->IsLocked(); }

// Runs at once when the world is idle, so a caller cannot count on the work being either finished
// or still waiting on return; captured objects may be gone by the time it runs.
void Physics2D::run_when_safe(std::function<void()> fn) {
    if (busy()) deferred_.push_back(std::move(fn));
    else fn();
}

void Physics2D::flush() {
    if (!busy()) flush_deferred();
}

void Physics2D::flush_deferred() {
    // Deferred work may defer more; run until quiet.
    for (int round = 0; round < 8 && !deferred_.empty(); ++round) {
        // The list is taken out before it runs, so work that queues more fills a fresh list
        // instead of growing the one being walked. After eight rounds the rest waits for the next
        // flush.
        auto work = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : work) fn();
    }
}

namespace {
int depth_of(const Rigidbody2D* b) {
    int d = 0;
    for (const GameObject* g = b->game_object().parent(); g; g = g->parent()) ++d;
    return d;
}
}  // namespace

// Keeps bodies_ sorted by depth and free of duplicates. The new body goes before the first deeper
// one: adding depth 1 to depths 0, 1, 2 gives 0, 1, 1, 2, with the older of the equals first.
void Physics2D::add_body(Rigidbody2D* body) {
    if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) return;
    // Parents before children, so a wheel below its car's object is written after the car moved it.
    const int d = depth_of(body);
    auto pos = std::find_if(bodies_.begin(), bodies_.end(), [d](const Rigidbody2D* o) { return depth_of(o) > d; });
    bodies_.insert(pos, body);
}

void Physics2D::remove_body(Rigidbody2D* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

b2Body* Physics2D::create_static_body(glm::vec2 position, float angle_rad) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x, position.y);
    def.angle = angle_rad;
    return world_->CreateBody(&def);
}

void Physics2D::destroy_b2_body(b2Body* body) {
    if (body) world_->DestroyBody(body);
}

// Takes the collider out of the remembered pairs, so the next step sends no exit for them and
// never compares against a dead pointer. If it attaches again and touches, that counts as a new
// enter.
void Physics2D::forget_collider(Collider2D* c) {
    auto drop = [c](std::vector<Pair>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [c](const Pair& p) { return p.a == c || p.b == c; }), v.end());
    };
    drop(previous_);
}

void Physics2D::sync_transforms_to_bodies() {
    // A copy is walked, so a change to bodies_ during a push does not upset the loop.
    const auto bodies = bodies_;
    for (auto* b : bodies) b->push_transform_if_moved();
}

void Physics2D::sync_bodies_to_transforms() {
    for (auto* b : bodies_) b->pull_transform();
}

// The order matters: queued attaches must exist before the step, transforms must go in before it
// and come out before callbacks, so that handlers see the new positions.
void Physics2D::physics_step(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    flush_deferred();
    sync_transforms_to_bodies();
    // Makes busy() true for the whole step, so anything called from inside Box2D queues its
    // changes.
    stepping_ = true;
    world_->Step(dt, velocity_iterations, position_iterations);
    stepping_ = false;
    ++step_count_;
    sync_bodies_to_transforms();
    collect_and_dispatch();
    // Does what callbacks asked for, such as destroying fixtures, now that no contact pointer is
    // needed any more.
    flush_deferred();
    last_step_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reduces Box2D's contacts, which are between fixtures, to pairs of colliders, and works out each
// pair's phase: 0 enter, 1 stay, 2 exit.
void Physics2D::collect_and_dispatch() {
    current_.clear();
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* ca = collider_of(fa);
        Collider2D* cb = collider_of(fb);
        if (!ca || !cb || ca == cb) continue;
        // Pairs nobody hears are not tracked: a line lying on the ground has hundreds of them.
        if (!heard(*ca) && !heard(*cb)) continue;
        Pair p;
        // Ordering the two pointers gives a pair the same form whichever fixture Box2D calls A, so
        // it can be matched with the previous step.
        p.a = std::min(ca, cb);
        p.b = std::max(ca, cb);
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.contact = c;
        current_.push_back(p);
    }
    // Colliders with several fixtures can touch through several contacts. Sorting puts these side
    // by side for unique(), which needs that, and the merge below relies on the same order.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.same(y); }),
                   current_.end());
    // Callbacks may destroy colliders, so dispatch goes by handles. They are made only for the
    // pairs left after duplicates are dropped.
    for (auto& p : current_) {
        p.ha = Handle<Collider2D>(p.a);
        p.hb = Handle<Collider2D>(p.b);
    }

    // Merge the two sorted lists: in both is stay, only now is enter, only before is exit.
    std::vector<std::pair<Pair, int>> events;
    size_t i = 0, k = 0;
    // With A < B < C, previous {A, C} and current {A, B} give A stay, B enter, C exit.
    while (i < current_.size() || k < previous_.size()) {
        if (k == previous_.size() || (i < current_.size() && current_[i] < previous_[k])) {
            events.emplace_back(current_[i++], 0);
        } else if (i == current_.size() || previous_[k] < current_[i]) {
            events.emplace_back(previous_[k++], 2);
        } else {
            events.emplace_back(current_[i], 1);
            ++i;
            ++k;
        }
    }
    // Done before dispatch, so that forget_collider() called from a callback edits the list the
    // next step will compare with.
    previous_.swap(current_);

    // A counter that busy() reads: while it is above 0, structural changes from callbacks wait,
    // and the contacts in `events` stay valid.
    ++dispatching_;
    for (const auto& [p, phase] : events) dispatch(p, phase);
    --dispatching_;
    // Forget objects that are gone now and then.
    if (step_count_ % 256 == 0)
        for (auto it = listener_cache_.begin(); it != listener_cache_.end();)
            it = it->second.owner.get() ? std::next(it) : listener_cache_.erase(it);
}

// Describes the contact as seen by `self`. Without a contact, as on exit, the points stay empty
// and contactCount is 0.
Collision2D Physics2D::make_collision(Collider2D& self, Collider2D& other, b2Contact* ct) const {
    Collision2D c;
    c.collider = &other;
    c.otherCollider = &self;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.game_object();
    b2Body* ba = self.b2body();
    b2Body* bb = other.b2body();
    if (ba && bb) {
        // Velocity of the other body minus our own: other at 1 and self at 3 along x gives -2.
        // These are the velocities after the step, and spin is not counted.
        const b2Vec2 rv = bb->GetLinearVelocity() - ba->GetLinearVelocity();
        c.relativeVelocity = {rv.x, rv.y};
    }
    if (ct && ct->IsTouching()) {
        const bool self_is_a = collider_of(ct->GetFixtureA()) == &self;
        b2WorldManifold wm;
        ct->GetWorldManifold(&wm);
        // Box2D's normal points from A to B; ours points from the other collider towards this one.
        const b2Vec2 n = self_is_a ? -wm.normal : wm.normal;
        // The manifold's count says how many of the world points are filled in; the cap matches
        // the size of `contacts`.
        c.contactCount = std::min(ct->GetManifold()->pointCount, 2);
        for (int m = 0; m < c.contactCount; ++m)
            c.contacts[static_cast<size_t>(m)] = {{wm.points[m].x, wm.points[m].y}, {n.x, n.y}};
    }
    return c;
}

// Returns the behaviours on an object that may want contact callbacks, cached by address. Asking
// afresh for each contact would repeat the casts and name searches below.
const Physics2D::Listeners& Physics2D::listeners(GameObject& go) {
    Listeners& entry = listener_cache_[&go];
    const auto& comps = go.components();
    const Behaviour* last = comps.empty() ? nullptr : comps.back().get();
    // The owner handle tells a live object from a new one at the same address; the component count
    // and the last component reveal additions and removals.
    if (entry.owner.get() == &go && entry.component_count == comps.size() && entry.last_component == last) return entry;
    // Bodies, colliders, joints, renderers and sounds never take contact callbacks; an object with
    // hundreds of colliders is then asked only about its few behaviours.
    static const std::string_view silent[] = {"LineRenderer", "AudioSource", "MeshRenderer", "ParticleSystem",
                                              "SpriteRenderer", "WheelJoint2D"};
    entry.owner = go.handle();
    entry.component_count = comps.size();
    entry.last_component = last;
    entry.behaviours.clear();
    for (const auto& comp : comps) {
        Behaviour* b = comp.get();
        if (dynamic_cast<Collider2D*>(b) || dynamic_cast<Rigidbody2D*>(b)) continue;
        if (std::find(std::begin(silent), std::end(silent), b->type_name()) != std::end(silent)) continue;
        if (std::find(quiet_types_.begin(), quiet_types_.end(), b->type_name()) != quiet_types_.end()) continue;
        // Held as handles, so a behaviour destroyed by an earlier callback reads as null in
        // dispatch().
        entry.behaviours.emplace_back(b);
    }
    return entry;
}

// Adds a type to those skipped by listeners(). Emptying each owner makes the cached entries fail
// their check, so the new type counts from the next lookup. Repeated names are ignored.
void Physics2D::no_contact_callbacks(std::string_view type_name) {
    if (std::find(quiet_types_.begin(), quiet_types_.end(), type_name) != quiet_types_.end()) return;
    quiet_types_.emplace_back(type_name);
    // Made again on next use; entries stay in place, as a dispatch may be walking one.
    for (auto& [go, entry] : listener_cache_) entry.owner = {};
}

// True if a callback could reach someone on the collider's side: its own object or, when
// different, its body's object. This must cover the same targets as dispatch(), or events would be
// lost.
bool Physics2D::heard(Collider2D& c) {
    GameObject& own = c.game_object();
    if (!listeners(own).behaviours.empty()) return true;
    Rigidbody2D* rb = c.attachedRigidbody();
    return rb && &rb->game_object() != &own && !listeners(rb->game_object()).behaviours.empty();
}

// Sends one event to both sides, first to a's and then to b's. Any callback may destroy either
// collider, so the handles are asked again before each call and not just once.
void Physics2D::dispatch(const Pair& p, int phase) {
    Collider2D* a = p.ha.get();
    Collider2D* b = p.hb.get();
    if (!a || !b) return;
    // Each side hears about the other on its own object and, when they differ, on its body's object.
    auto send = [&](Collider2D& self, Collider2D& other) {
        GameObject* targets[2] = {&self.game_object(), nullptr};
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->game_object() != targets[0])
            targets[1] = &rb->game_object();
        std::optional<Collision2D> col;  // built once, for the first behaviour that can hear it
        for (GameObject* go : targets) {
            if (!go) continue;
            // By index: a callback may add components and remake the entry (which stays in place).
            const Listeners& entry = listeners(*go);
            for (size_t k = 0; k < entry.behaviours.size(); ++k) {
                Behaviour* bh = entry.behaviours[k].get();
                // A disabled behaviour gets no enter or stay but still gets the exit, so it can
                // undo what it began on enter.
                if (!bh || (!bh->is_active_and_enabled() && phase != 2)) continue;
                if (!p.ha.get() || !p.hb.get()) return;
                if (p.trigger) {
                    if (phase == 0) bh->on_trigger_enter_2d(other);
                    else if (phase == 1) bh->on_trigger_stay_2d(other);
                    else bh->on_trigger_exit_2d(other);
                } else {
                    // On exit the stored contact dates from an earlier step and Box2D may have
                    // freed it, so it is not passed on.
                    if (!col) col = make_collision(self, other, phase == 2 ? nullptr : p.contact);
                    if (phase == 0) bh->on_collision_enter_2d(*col);
                    else if (phase == 1) bh->on_collision_stay_2d(*col);
                    else bh->on_collision_exit_2d(*col);
                }
            }
        }
    };
    send(*a, *b);
    // Fetched again, because the first side's callbacks may have destroyed one of the two.
    if ((a = p.ha.get()) && (b = p.hb.get())) send(*b, *a);
}

// Without this the next step would find the old scene's pairs missing and try to send exits for
// them.
void Physics2D::scene_unloading() {
    previous_.clear();
    current_.clear();
}

// ---- queries ----------------------------------------------------------------------------------------

namespace {

// Keeps the nearest accepted hit. Box2D reports fixtures in no particular order, but each return
// value shortens the ray, so the last one accepted is the closest.
class RayCallback : public b2RayCastCallback {
public:
    RayCallback(const Physics2D& phys, LayerMask mask) : phys_(phys), mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // -1 tells Box2D to go on as if the fixture were not there; returning 0 would end the
        // cast.
        if (!query_accepts(phys_, f, mask_)) return -1.0f;
        best_fixture = f;
        best_point = point;
        best_normal = normal;
        best_fraction = fraction;
        return fraction;  // clip the ray: only closer hits from now on
    }
    b2Fixture* best_fixture = nullptr;
    b2Vec2 best_point{0, 0}, best_normal{0, 0};
    float best_fraction = 1.0f;

private:
    const Physics2D& phys_;
    LayerMask mask_;
};

// Gathers candidates whose bounds meet a box; callers do the exact test afterwards.
class AabbCollect : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        // A chain is reported once for each child in the box, so a fixture can be here several
        // times.
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;
};

// Finds a fixture that contains the point, by way of a tiny box around it. If several do, the
// first one reported is taken. Edges and chains have no inside, so they never match here.
bool point_inside_any(const Physics2D& phys, b2World& world, b2Vec2 p, LayerMask mask, b2Fixture** out) {
    AabbCollect q;
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    world.QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (query_accepts(phys, f, mask) && f->TestPoint(p)) {
            *out = f;
            return true;
        }
    return false;
}

}  // namespace

// The direction need not have unit length; `distance` is in world units. The result converts to
// false when nothing is hit.
RaycastHit2D Physics2D::raycast(glm::vec2 origin, glm::vec2 direction, float distance, LayerMask mask) {
    flush();
    RaycastHit2D hit;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Written as a negation so that a NaN distance is refused along with negative ones. Zero goes
    // on, as the start point can still lie inside a collider.
    if (len <= 0.0f || !(distance >= 0.0f)) return hit;
    const glm::vec2 d = direction / len;
    const b2Vec2 p1(origin.x, origin.y);
    if (queries_start_in_colliders) {
        b2Fixture* inside = nullptr;
        if (point_inside_any(*this, *world_, p1, mask, &inside)) {
            // Distance and fraction keep their default of 0, and the normal faces back along the
            // ray as there is no surface to take it from.
            hit.collider = collider_of(inside);
            hit.point = origin;
            hit.normal = -d;
            return hit;
        }
    }
    if (distance <= 0.0f) return hit;
    const b2Vec2 p2(origin.x + d.x * distance, origin.y + d.y * distance);
    // Box2D asserts that a ray has length, so one too short to measure ends here.
    if (b2DistanceSquared(p1, p2) <= b2_epsilon * b2_epsilon) return hit;
    RayCallback cb(*this, mask);
    world_->RayCast(&cb, p1, p2);
    if (!cb.best_fixture) return hit;
    hit.collider = collider_of(cb.best_fixture);
    hit.point = {cb.best_point.x, cb.best_point.y};
    hit.normal = {cb.best_normal.x, cb.best_normal.y};
    hit.fraction = cb.best_fraction;
    // The fraction is a share of the ray: 0.25 of a distance of 10 is a hit at 2.5.
    hit.distance = cb.best_fraction * distance;
    hit.centroid = hit.point;
    return hit;
}

RaycastHit2D Physics2D::circle_cast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                    LayerMask mask) {
    return cast_circle(origin, radius, direction, distance, mask, queries_start_in_colliders);
}

// Sweeps a circle and returns the first thing it meets. Without a direction or a distance it
// becomes a plain overlap test at the origin, which is how overlap_circle() uses it.
// `start_inside` decides whether shapes already overlapped at the start are looked for.
RaycastHit2D Physics2D::cast_circle(glm::vec2 origin, float radius, glm::vec2 direction, float distance, LayerMask mask,
                                    bool start_inside) {
    flush();
    RaycastHit2D hit;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const bool sweep = len > 0.0f && distance > 0.0f;
    const glm::vec2 d = sweep ? direction / len : glm::vec2(0.0f);
    const glm::vec2 end = origin + d * (sweep ? distance : 0.0f);

    AabbCollect q;
    b2AABB box;
    // Bounds of the whole sweep: radius 0.5 from (0, 0) going 5 along x gives x from -0.5 to 5.5
    // and y from -0.5 to 0.5.
    box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    world_->QueryAABB(&q, box);

    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform at_origin(b2Vec2(origin.x, origin.y), b2Rot(0.0f));
    // Sweep fractions run from 0 to 1, so 2 means no hit yet and any real hit beats it.
    float best = 2.0f;
    for (b2Fixture* f : q.found) {
        if (!query_accepts(*this, f, mask)) continue;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            // Already overlapping at the start: a hit at distance 0.
            if (start_inside && b2TestOverlap(&circle, 0, shape, child, at_origin, xf)) {
                b2DistanceInput di;
                di.proxyA.Set(&circle, 0);
                di.proxyB.Set(shape, child);
                di.transformA = at_origin;
                di.transformB = xf;
                // Without radii the distance is measured from the circle's centre, so pointB gives
                // a useful direction even though the circle itself overlaps the shape.
                di.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput dout;
                b2Distance(&dout, &cache, &di);
                // Nothing is nearer than 0, so the first overlap found is kept and later ones
                // cannot replace it.
                if (best > 0.0f) {
                    best = 0.0f;
                    hit.collider = collider_of(f);
                    hit.point = {dout.pointB.x, dout.pointB.y};
                    const b2Vec2 n = at_origin.p - dout.pointB;
                    const float nl = n.Length();
                    // From the nearest point towards the centre: pointB (0, -0.3) with the centre
                    // at (0, 0) gives (0, 1). A centre inside the shape has no such direction, so
                    // the reverse of the sweep is used, which is zero when there is no sweep.
                    hit.normal = nl > b2_epsilon ? glm::vec2(n.x / nl, n.y / nl) : -d;
                    hit.centroid = origin;
                }
                continue;
            }
            if (!sweep) continue;
            b2ShapeCastInput in;
            in.proxyA.Set(shape, child);
            // The circle is the moving proxy B and the shape stays still as A, so the normal
            // points from the shape towards the circle.
            in.proxyB.Set(&circle, 0);
            in.transformA = xf;
            in.transformB = at_origin;
            in.translationB.Set(d.x * distance, d.y * distance);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            // Only a strictly earlier hit replaces the best, so a fixture collected twice changes
            // nothing.
            if (out.lambda < best) {
                best = out.lambda;
                hit.collider = collider_of(f);
                hit.point = {out.point.x, out.point.y};
                hit.normal = {out.normal.x, out.normal.y};
                // From x = 1 with distance 4 and lambda 0.25, the centre has moved 1 and stands at
                // x = 2.
                hit.centroid = origin + d * (distance * out.lambda);
            }
        }
    }
    // On a miss `best` is still 2 and must not leak into the result.
    if (hit.collider) {
        hit.fraction = best;
        hit.distance = sweep ? best * distance : 0.0f;
    }
    return hit;
}

// Passes true for the start test whatever queries_start_in_colliders says, since with no sweep
// that test is the only one that can find anything. Of several overlaps, the first found is
// returned, not the nearest.
Collider2D* Physics2D::overlap_circle(glm::vec2 centre, float radius, LayerMask mask) {
    return cast_circle(centre, radius, {0, 0}, 0.0f, mask, true).collider;
}

}  // namespace sy
