/*
 * Loads small scenes from JSON, lets game time run and checks how 3D bodies fall, touch, overlap
 * and answer queries. Most tests share one scene, a ground slab with its top at y 0 and a unit box
 * dropped from y 3, and some splice further objects into it. A ContactLog on an object counts the
 * callbacks it receives, and the tests read it back through the object's path. The fixture
 * registers that component type before a scene is loaded, because the JSON refers to it by name.
 */
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// Counts the contact callbacks its object receives.
class ContactLog : public Behaviour {
public:
    // Exposes the flag to scene files as "destroyOnHit"; the test here sets it from code after
    // loading.
    static void describe(Describe<ContactLog>& d) { d.field("destroyOnHit", &ContactLog::destroy_on_hit); }
    bool destroy_on_hit = false;
    // The plain counters belong to solid collisions, those with the t_ prefix to trigger overlaps.
    int enter = 0, stay = 0, exit = 0, t_enter = 0, t_stay = 0, t_exit = 0;
    // Shared by collision and trigger enters, so it names whichever came last.
    std::string last_other;
    glm::vec3 last_normal{0.0f};
    void on_collision_enter(const Collision3D& c) override {
        ++enter;
        last_other = c.game_object->name;
        if (!c.contacts.empty()) last_normal = c.contacts.front().normal;
        // Asks for the object's own destruction while its callback is still running. This stays
        // the last statement, after the log has been written.
        if (destroy_on_hit) app().destroy(&game_object());
    }
    void on_collision_stay(const Collision3D&) override { ++stay; }
    void on_collision_exit(const Collision3D&) override { ++exit; }
    void on_trigger_enter(Collider3D& other) override {
        ++t_enter;
        last_other = other.game_object().name;
    }
    void on_trigger_stay(Collider3D&) override { ++t_stay; }
    void on_trigger_exit(Collider3D&) override { ++t_exit; }
};

class Physics3DTest : public AppTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the type registry is reached through the app.
        AppTest::SetUp();
        app().types().add<ContactLog>("ContactLog");
    }
    // The extra text lands right after the Box object inside the array, so it must be empty or
    // begin with a comma.
    static std::string scene(const std::string& extra) {
        return R"({"objects": [
            {"name": "Ground", "layer": "Default", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "Box", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "mass": 2},
                {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "ContactLog"}]})" +
               extra + "]}";
    }
};

TEST_F(Physics3DTest, ABoxFallsRestsOnTheGroundAndReportsEnterStayExit) {
    ASSERT_TRUE(load_scene_json(scene(""))) << app().scenes().last_error();
    auto* log_ = obj("Box")->get_component<ContactLog>();
    step_seconds(3.0);
    EXPECT_NEAR(obj("Box")->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log_->enter, 1);
    EXPECT_GT(log_->stay, 10);
    EXPECT_EQ(log_->last_other, "Ground");
    EXPECT_GT(log_->last_normal.y, 0.9f);  // points from the ground towards the box
    // Lift it by code: a teleport, and the contact ends.
    obj("Box")->set_position({0, 5, 0});
    // Three frames are enough for the exit to arrive, while the box is still in the air and cannot
    // touch down again.
    step(3);
    EXPECT_EQ(log_->exit, 1);
}

TEST_F(Physics3DTest, TriggersReportOverlapAndNeverPush) {
    // The gate spans x -1.5 to 1.5 and y 1.4 to 1.6. The neighbour at x 1.1 to 1.3 sits inside it
    // but clear of the falling box, which spans x -0.5 to 0.5.
    ASSERT_TRUE(load_scene_json(scene(R"(,
        {"name": "Gate", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [3, 0.2, 3], "isTrigger": true}, {"type": "ContactLog"}]},
        {"name": "StaticNeighbour", "position": [1.2, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]})")))
        << app().scenes().last_error();
    auto* box = obj("Box")->get_component<ContactLog>();
    auto* gate = obj("Gate")->get_component<ContactLog>();
    // The box's underside falls 0.9, from 2.5 to the gate's top at 1.6. At 9.81 units per second
    // squared that takes about 0.43 s, so the enter has only just happened.
    step_seconds(0.45);
    EXPECT_EQ(box->t_enter, 1);
    EXPECT_EQ(gate->t_enter, 1);
    EXPECT_EQ(gate->last_other, "Box");
    step_seconds(3.0);
    // It fell through the trigger onto the ground; the static box inside the trigger never counted.
    EXPECT_EQ(gate->t_exit, 1);
    EXPECT_EQ(gate->t_enter, 1);
    EXPECT_NEAR(obj("Box")->position().y, 0.5f, 0.05f);
}

TEST_F(Physics3DTest, IgnoredLayersPassThroughEachOther) {
    ASSERT_TRUE(load_scene_json(scene("")));
    obj("Box")->layer = app().layer("Ghost");
    // Layer 0 is the ground's layer. The rule and the box's new layer are both set before the test
    // runs its first step.
    app().system<Physics3D>().ignore_layer_collision(app().layer("Ghost"), 0);
    step_seconds(2.0);
    EXPECT_LT(obj("Box")->position().y, -2.0f);
    EXPECT_EQ(obj("Box")->get_component<ContactLog>()->enter, 0);
}

TEST_F(Physics3DTest, RaysAndCastsRespectLayerMasksAndTriggers) {
    ASSERT_TRUE(load_scene_json(scene(R"(,
        {"name": "Zone", "position": [5, 2, 0], "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]})")));
    auto& physics = app().system<Physics3D>();
    RaycastHit hit;
    // At x 3 the ray misses both the box and the zone, so it travels the full 10 units to the
    // ground's top.
    ASSERT_TRUE(physics.raycast({3, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.game_object->name, "Ground");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4);
    EXPECT_FALSE(physics.raycast({3, 10, 0}, {0, -1, 0}, 100, hit, 1 << 5));  // only the UI layer
    EXPECT_TRUE(physics.raycast({5, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.game_object->name, "Ground");  // triggers are skipped by default
    // The last argument lets triggers count, and the zone then hides the ground beneath it.
    ASSERT_TRUE(physics.raycast({5, 10, 0}, {0, -1, 0}, 100, hit, kAllLayers, true));
    EXPECT_EQ(hit.game_object->name, "Zone");
    ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.game_object->name, "Box");
    EXPECT_EQ(hit.rigidbody, obj("Box")->get_component<Rigidbody>());
    // The hit point lies on the surface that was touched, at y 0; the sphere's centre would be at
    // 0.5.
    ASSERT_TRUE(physics.sphere_cast({8, 10, 0}, 0.5f, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    EXPECT_TRUE(physics.box_cast({8, 10, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, glm::quat(1, 0, 0, 0), 100, hit));
    // The test has run no step, so the box is still around y 3. The ground lies 3 below the centre
    // and the zone over 4 away, both outside a radius of 1.
    const auto near = physics.overlap_sphere({0, 3, 0}, 1.0f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->game_object().name, "Box");
}

TEST_F(Physics3DTest, DestroyingInsideACallbackIsSafe) {
    ASSERT_TRUE(load_scene_json(scene("")));
    obj("Box")->get_component<ContactLog>()->destroy_on_hit = true;
    // A handle turns empty once its object is gone, whereas a plain pointer could not be tested
    // afterwards.
    Handle<GameObject> box = obj("Box");
    step_seconds(2.0);
    EXPECT_FALSE(box);
    // Runs on without the box, so anything still referring to its body or contact would show up
    // here.
    step_seconds(0.5);
}

TEST_F(Physics3DTest, ContinuousBodiesDoNotTunnelThroughThinWalls) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Wall", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [0.05, 10, 10]}]},
        {"name": "Shot", "components": [{"type": "Rigidbody", "useGravity": false, "continuous": true},
                                        {"type": "SphereCollider", "radius": 0.1}]}]})"));
    // At 400 units per second even a 0.001 s step covers 0.4, eight times the wall's thickness, so
    // checking only end positions could miss it. Unhindered, the shot would travel 200 units in
    // the half second.
    obj("Shot")->get_component<Rigidbody>()->set_velocity({400, 0, 0});
    step_seconds(0.5);
    EXPECT_LT(obj("Shot")->position().x, 10.0f);
}

TEST_F(Physics3DTest, ChildCollidersFormTheBodyAndFollowIt) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Car", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "mass": 1000}],
         "children": [{"name": "Body", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
                      {"name": "Sensor", "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]}]}]})"));
    // The sensor reaches 0.3 below the car's origin, so a rest height of 0 also shows that a
    // trigger child does not hold the car up.
    step_seconds(2.0);
    // The body's box sits on the ground: its bottom at the car's origin.
    EXPECT_NEAR(obj("Car")->position().y, 0.0f, 0.05f);
    EXPECT_NEAR(obj("Car/Body")->position().y, 0.5f, 0.05f);
    // The child has no rigidbody of its own, so its collider must report the one on the parent.
    EXPECT_EQ(obj("Car/Body")->get_component<Collider3D>()->attached_rigidbody(), obj("Car")->get_component<Rigidbody>());
}

}  // namespace
}  // namespace sy::test
