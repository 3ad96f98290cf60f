#pragma once
// The 3D physics world on Bullet. Bodies and colliders are components; the world steps once per fixed
// step, then reports contacts: collected during the step, made unique per collider pair, compared with the
// previous step for enter, stay and exit, and only then dispatched to behaviours.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/engine_system.hpp"
#include "platform/scene/handle.hpp"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btOverlapFilterCallback;
class btActionInterface;

namespace sy {

class App;
class GameObject;
class Collider3D;
class Rigidbody;

struct ContactPoint3D {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other collider towards this one
    float separation = 0.0f;
};

// What a behaviour is told about a collision: the other side.
struct Collision3D {
    Collider3D* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* game_object = nullptr;
    glm::vec3 relative_velocity{0.0f};
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint3D> contacts;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider3D* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* game_object = nullptr;
};

constexpr int kAllLayers = -1;

class Physics3D : public EngineSystem {
public:
    explicit Physics3D(App& app);
    ~Physics3D() override;
    int order() const override { return 10; }
    void physics_step(float dt) override;
    void scene_loaded() override { auto_simulation = true; }

    glm::vec3 gravity() const { return gravity_; }
    // Bullet steps per fixed step (2 in the driving game: Bullet at 100 Hz inside the 0.02 s step, which
    // keeps a fast car on a loop and a hard landing out of the track).
    int substeps() const { return substeps_; }
    void set_substeps(int n) { substeps_ = n < 1 ? 1 : n; }
    void set_gravity(const glm::vec3& g);
    // While off, fixed steps leave the world alone: nothing moves and no contacts are reported (a level
    // being assembled over several frames).
    bool auto_simulation = true;
    // Layer collision matrix; all layers collide by default.
    void ignore_layer_collision(int a, int b, bool ignore = true);
    bool layers_collide(int a, int b) const;

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, RaycastHit& hit,
                 int layer_mask = kAllLayers, bool hit_triggers = false);
    std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                        int layer_mask = kAllLayers, bool hit_triggers = false);
    bool sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction, float max_distance, RaycastHit& hit,
                     int layer_mask = kAllLayers);
    bool box_cast(const glm::vec3& center, const glm::vec3& half_extents, const glm::vec3& direction, const glm::quat& orientation,
                  float max_distance, RaycastHit& hit, int layer_mask = kAllLayers);
    std::vector<Collider3D*> overlap_sphere(const glm::vec3& center, float radius, int layer_mask = kAllLayers, bool hit_triggers = false);

    // Internal: colliders and bodies join and leave the world.
    void add_collider(Collider3D& c);
    void remove_collider(Collider3D& c);
    void add_body(Rigidbody& b);
    void remove_body(Rigidbody& b);
    void mark_dirty(Rigidbody& b);
    // Builds the body now if it waits for a rebuild (for code that needs the Bullet body this step).
    void ensure_built(Rigidbody& b);
    // Things stepped with the world (a raycast vehicle), added and removed by their owners.
    void add_action(btActionInterface* a);
    void remove_action(btActionInterface* a);
    btDiscreteDynamicsWorld& world() { return *world_; }
    static Collider3D* collider_of(const btCollisionObject* o, int child_index);
    size_t contact_pair_count() const { return previous_.size(); }
    long long steps() const { return steps_; }

private:
    void sync_before_step();
    void sync_after_step();
    void collect_and_dispatch();
    bool layer_ok(const btCollisionObject* o, int mask, bool hit_triggers) const;

    App& app_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<unsigned, 32> matrix_{};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::vector<Collider3D*> colliders_;
    std::vector<Rigidbody*> bodies_;

    struct PairInfo {
        Handle<Collider3D> a, b;
        bool trigger = false;
        Collision3D for_a, for_b;
    };
    using PairKey = std::pair<const Collider3D*, const Collider3D*>;
    std::map<PairKey, PairInfo> previous_;
    long long steps_ = 0;
    int substeps_ = 1;
};

}  // namespace sy
