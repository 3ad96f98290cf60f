#pragma once
// The 2D physics world: a Box2D world stepped once per fixed step, the layer collision matrix, ray and
// circle casts, and contact callbacks.
//
// Callbacks never run inside the Box2D step: touching pairs are collected after it, duplicates removed
// (a chain reports one contact per edge), diffed against the previous step for enter/stay/exit, and then
// dispatched. Adding or removing bodies and colliders while the world is stepping or while callbacks are
// being dispatched is deferred to right after.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "platform/physics2d/collision2d.hpp"
#include "platform/physics2d/layer_mask.hpp"
#include "platform/scene/engine_system.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class App;
class Collider2D;
class Rigidbody2D;

class Physics2D : public EngineSystem, private b2ContactFilter {
public:
    explicit Physics2D(App& app);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    int order() const override { return 20; }
    void physics_step(float dt) override;
    void scene_unloading() override;

    App& app() const { return app_; }
    b2World& world() { return *world_; }

    glm::vec2 gravity() const;
    void set_gravity(glm::vec2 g);
    int velocity_iterations = 8;
    int position_iterations = 3;
    // Whether queries report trigger colliders.
    bool queries_hit_triggers = true;
    // Whether a ray that starts inside a collider reports it (at distance 0).
    bool queries_start_in_colliders = true;

    // The collision matrix: which layers collide with which. All pairs collide by default.
    void ignore_layer_collision(int a, int b, bool ignore = true);
    // Behaviours of this type take no contact callbacks: their objects' contacts are not reported to
    // them (and not tracked at all when nothing else on the objects listens).
    void no_contact_callbacks(std::string_view type_name);
    bool get_ignore_layer_collision(int a, int b) const;
    int collision_mask(int layer) const;

    // Queries. A direction of zero length (or a distance of 0) makes a cast an overlap test.
    RaycastHit2D raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                         LayerMask mask = LayerMask::default_raycast());
    RaycastHit2D circle_cast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                             LayerMask mask = LayerMask::default_raycast());
    Collider2D* overlap_circle(glm::vec2 centre, float radius, LayerMask mask = LayerMask::default_raycast());

    // Work that must not happen inside the step or a callback runs at once when it is safe, else right after.
    bool busy() const;
    void run_when_safe(std::function<void()> fn);
    // Queues work for the next safe moment: the start of the next step, the next query, or right after
    // the callbacks. New colliders wait here, so fields set just after adding one still count.
    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    // Runs what waits, unless the world is busy.
    void flush();

    // Internal, for bodies and colliders.
    void add_body(Rigidbody2D* body);
    void remove_body(Rigidbody2D* body);
    // A static body for colliders whose object has no rigid body; one per collider.
    b2Body* create_static_body(glm::vec2 position, float angle_rad);
    void destroy_b2_body(b2Body* body);
    void forget_collider(Collider2D* c);
    std::uint64_t step_count() const { return step_count_; }
    // Wall time of the last physics step (Box2D step, transform sync and callbacks), for profiling.
    double last_step_seconds() const { return last_step_seconds_; }

private:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void sync_transforms_to_bodies();
    void sync_bodies_to_transforms();
    void collect_and_dispatch();
    void flush_deferred();

    struct Pair {
        Collider2D* a = nullptr;  // ordered by address, a < b
        Collider2D* b = nullptr;
        Handle<Collider2D> ha, hb;
        b2Contact* contact = nullptr;  // one touching contact of the pair, valid until the next step
        bool trigger = false;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool same(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void dispatch(const Pair& p, int phase);
    RaycastHit2D cast_circle(glm::vec2 origin, float radius, glm::vec2 direction, float distance, LayerMask mask,
                             bool start_inside);  // 0 enter, 1 stay, 2 exit
    Collision2D make_collision(Collider2D& self, Collider2D& other, b2Contact* contact) const;
    // The behaviours of an object that may want callbacks (not its colliders and bodies). Kept from step
    // to step and made again when the object's components change: a drawn line has hundreds of them.
    struct Listeners {
        Handle<GameObject> owner;
        size_t component_count = 0;
        const Behaviour* last_component = nullptr;
        std::vector<Handle<Behaviour>> behaviours;
    };
    const Listeners& listeners(GameObject& go);
    std::unordered_map<const GameObject*, Listeners> listener_cache_;
    std::vector<std::string> quiet_types_;
    // Whether anything hears the contacts of this collider (on its object or its body's).
    bool heard(Collider2D& c);

    App& app_;
    std::unique_ptr<b2World> world_;
    std::array<std::uint32_t, 32> matrix_{};
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Pair> previous_, current_;
    std::vector<std::function<void()>> deferred_;
    bool stepping_ = false;
    int dispatching_ = 0;
    std::uint64_t step_count_ = 0;
    double last_step_seconds_ = 0.0;
};

}  // namespace sy
