/*
 * Runs the 2D physics through whole app frames and checks what game code can observe: where bodies
 * come to rest, which callbacks arrive, what casts hit and how a motor moves a car. The fixture
 * creates objects inactive, a test adds and configures their components, and only then switches
 * them on. Game time is then advanced, and the test reads back transforms, the Box2D body or the
 * strings gathered by a Recorder. Anything that must be known at switch-on, such as layers,
 * trigger flags and connected bodies, is therefore set before activation, while later changes
 * mostly go through setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics2d/box_collider2d.hpp"
#include "platform/physics2d/circle_collider2d.hpp"
#include "platform/physics2d/edge_collider2d.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/physics2d/polygon_collider2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/physics2d/wheel_joint2d.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// Writes every 2D callback it hears as "enter:Other", "stay:Other", "exit:Other" (trigger) or
// "center:Other" ... (collision).
class Recorder : public Behaviour {
public:
    std::vector<std::string> events;
    // Optional hook, empty by default, that runs inside the trigger-enter callback. It lets a test
    // change colliders while contacts are still being reported.
    std::function<void(Collider2D&)> on_enter;
    void on_trigger_enter_2d(Collider2D& c) override {
        // The event is stored before the hook runs, so the log keeps the entry even if the hook
        // disables this very collider.
        events.push_back("enter:" + c.game_object().name);
        if (on_enter) on_enter(c);
    }
    void on_trigger_stay_2d(Collider2D& c) override { events.push_back("stay:" + c.game_object().name); }
    void on_trigger_exit_2d(Collider2D& c) override { events.push_back("exit:" + c.game_object().name); }
    void on_collision_enter_2d(const Collision2D& c) override {
        events.push_back("center:" + c.gameObject->name);
        // An enter without contact points leaves the previous normal in place, which is zero until
        // a first one is stored.
        if (c.contactCount > 0) last_normal = c.contacts[0].normal;
    }
    void on_collision_stay_2d(const Collision2D& c) override { events.push_back("cstay:" + c.gameObject->name); }
    void on_collision_exit_2d(const Collision2D& c) override { events.push_back("cexit:" + c.gameObject->name); }
    // Compares whole strings, so counting "enter:Ball" does not pick up "center:Ball".
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    glm::vec2 last_normal{0.0f};
    static void describe(Describe<Recorder>&) {}
};

class Physics2DTest : public test::AppTest {
protected:
    Physics2D& phys() { return app().system<Physics2D>(); }

    // Objects are built switched off and switched on once configured, as a scene file does.
    GameObject* spawn(const std::string& name, glm::vec2 at = {0, 0}) {
        GameObject* g = app().create_object(name);
        g->set_active(false);
        g->local_position = {at.x, at.y, 0};
        return g;
    }
    // A box without a rigidbody, 40 wide and 1 thick, centred on the given height. It covers x -20
    // to 20 and its top lies at y + 0.5, so ground(-0.5f) gives a surface at 0.
    GameObject* ground(float y = 0.0f, const std::string& name = "Ground") {
        GameObject* g = spawn(name, {0, y});
        g->add_component<BoxCollider2D>()->size = {40, 1};
        g->set_active(true);
        return g;
    }
    GameObject* ball(glm::vec2 at, float r = 0.5f, const std::string& name = "Ball", int layer = 0) {
        GameObject* b = spawn(name, at);
        // The layer is set while the ball is still inactive, so it is in place when the collider
        // first enters the world and the layer matrix is consulted.
        b->layer = layer;
        b->add_component<Rigidbody2D>();
        // The radius field is written directly because the collider is not live yet; on an active
        // object these tests call set_radius instead.
        b->add_component<CircleCollider2D>()->radius = r;
        b->set_active(true);
        return b;
    }
};

TEST_F(Physics2DTest, BodyFallsOntoGroundAndTransformFollows) {
    ground(0.0f);
    GameObject* b = ball({2, 5});
    step_seconds(3.0);
    EXPECT_NEAR(b->position().y, 1.0f, 0.05f);  // ground top at 0.5, radius 0.5
    EXPECT_NEAR(b->position().x, 2.0f, 0.05f);

    // Moving the object by its transform teleports the body.
    b->set_position({-3, 4, 0});
    // Three frames are enough to see the new x and the start of a new fall. If only the transform
    // had moved, the body would bring the object back to x 2.
    step(3);
    EXPECT_NEAR(b->position().x, -3.0f, 0.01f);
    EXPECT_LT(b->position().y, 4.0f);
    step_seconds(2.0);
    EXPECT_NEAR(b->position().y, 1.0f, 0.05f);
}

// Each kind of collider rests on the ground at its own height, one physics step per 0.02 s of game time.
TEST_F(Physics2DTest, EveryShapeLandsWhereItsOutlineSays) {
    ground(0.0f);
    GameObject* box = spawn("Box", {-6, 4});
    box->add_component<Rigidbody2D>();
    box->add_component<BoxCollider2D>()->size = {1.0f, 0.6f};
    box->set_active(true);
    GameObject* tri = spawn("Wedge", {-2, 4});
    tri->add_component<Rigidbody2D>();
    // A flat-bottomed pentagon: its lowest points lie 0.4 below its origin.
    tri->add_component<PolygonCollider2D>()->points = {{-0.6f, -0.4f}, {0.6f, -0.4f}, {0.8f, 0.2f}, {0.0f, 0.6f}, {-0.8f, 0.2f}};
    tri->set_active(true);
    GameObject* stick = spawn("Stick", {2, 4});
    stick->add_component<Rigidbody2D>();
    auto* edge = stick->add_component<EdgeCollider2D>();
    edge->points = {{-1.0f, 0.0f}, {1.0f, 0.0f}};
    // The points lie on the object's own y, so the edge radius alone holds the stick up: it rests
    // at 0.5 + 0.15 = 0.65.
    edge->set_edge_radius(0.15f);
    stick->set_active(true);
    GameObject* b = ball({6, 4}, 0.3f);
    // The count is compared as a difference, so steps already made do not matter. Three seconds at
    // 0.02 s each give 150, with one step of slack for how frames and steps line up.
    const auto steps0 = phys().step_count();
    step_seconds(3.0);
    EXPECT_NEAR(static_cast<double>(phys().step_count() - steps0), 150.0, 1.0);
    struct Case {
        GameObject* object;
        float rest_y;  // ground top at 0.5
    };
    // Each rest height is the ground top plus the distance from origin to lowest point: 0.5 + 0.3
    // for the box, 0.5 + 0.4 for the pentagon and 0.5 + 0.3 for the ball.
    for (const Case& c : {Case{box, 0.8f}, Case{tri, 0.9f}, Case{stick, 0.65f}, Case{b, 0.8f}})
        EXPECT_NEAR(c.object->position().y, c.rest_y, 0.06f) << c.object->name;
}

TEST_F(Physics2DTest, BodyTypesMassAndCentreOfMass) {
    GameObject* k = ball({0, 5}, 0.5f, "Kinematic");
    auto* rb = k->get_component<Rigidbody2D>();
    rb->set_body_type(RigidbodyType2D::Kinematic);
    step_seconds(1.0);
    EXPECT_NEAR(k->position().y, 5.0f, 1e-4f);  // kinematic bodies ignore gravity
    // A kinematic body still follows its velocity: 2 units per second for one second brings it
    // from x 0 to x 2.
    rb->set_velocity({2, 0});
    step_seconds(1.0);
    EXPECT_NEAR(k->position().x, 2.0f, 0.05f);

    rb->set_body_type(RigidbodyType2D::Dynamic);
    rb->set_mass(3.0f);
    step_seconds(0.05);  // a type change is applied at the next physics step
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_NEAR(rb->body()->GetMass(), 3.0f, 1e-4f);
    // Box2D keeps mass and centre in one mass record, so moving the centre has to write the mass
    // back unchanged. The mass is checked again below for that reason.
    rb->set_center_of_mass({0.2f, -0.1f});
    EXPECT_NEAR(rb->center_of_mass().x, 0.2f, 1e-5f);
    EXPECT_NEAR(rb->center_of_mass().y, -0.1f, 1e-5f);
    EXPECT_NEAR(rb->body()->GetMass(), 3.0f, 1e-4f);

    rb->set_gravity_scale(0.0f);
    // Switching gravity off does not stop a moving body. The speed from the kinematic phase and
    // the short fall since then must be cleared before the height can hold still.
    rb->set_velocity({0, 0});
    const float y = k->position().y;
    step_seconds(0.5);
    EXPECT_NEAR(k->position().y, y, 1e-3f);
}

TEST_F(Physics2DTest, TriggerEnterStayExitOncePerPair) {
    GameObject* zone = spawn("Zone", {0, 5});
    auto* box = zone->add_component<BoxCollider2D>();
    // The zone covers y 4 to 6. The chain starts at 8 with nothing beneath it, so it passes right
    // through and an exit must follow.
    box->size = {10, 2};
    box->isTrigger = true;
    auto* rec = zone->add_component<Recorder>();
    // A chain through the zone reports one contact per edge; the zone still hears one enter.
    zone->set_active(true);
    GameObject* chain = spawn("Chain", {0, 8});
    chain->add_component<Rigidbody2D>();
    auto* edge = chain->add_component<EdgeCollider2D>();
    // Five points make four edges, so counting contacts instead of collider pairs could report up
    // to four enters.
    edge->points = {{-2, 0}, {-1, 0.1f}, {0, 0}, {1, 0.1f}, {2, 0}};
    chain->set_active(true);
    step_seconds(3.0);
    EXPECT_EQ(rec->count("enter:Chain"), 1);
    EXPECT_GT(rec->count("stay:Chain"), 0);
    EXPECT_EQ(rec->count("exit:Chain"), 1);
    // Enter comes before stays, exit last.
    ASSERT_FALSE(rec->events.empty());
    EXPECT_EQ(rec->events.front(), "enter:Chain");
    EXPECT_EQ(rec->events.back(), "exit:Chain");
}

TEST_F(Physics2DTest, CollisionCallbacksReachTheBodyObjectWithANormal) {
    ground(0.0f);
    GameObject* b = ball({0, 3});
    auto* rec = b->add_component<Recorder>();
    step_seconds(2.0);
    EXPECT_EQ(rec->count("center:Ground"), 1);
    EXPECT_GT(rec->count("cstay:Ground"), 0);
    EXPECT_NEAR(rec->last_normal.y, 1.0f, 0.01f);  // from the ground towards the ball
    // A behaviour added while the contact lasts hears it from the next step on.
    auto* late = b->add_component<Recorder>();
    step(3);
    EXPECT_GT(late->count("cstay:Ground"), 0);
    // The jump from rest height 1 to 10 separates the pair without any bounce, and the exit still
    // has to be reported, once.
    b->set_position({0, 10, 0});
    step(3);
    EXPECT_EQ(rec->count("cexit:Ground"), 1);
}

// Records just as its base does but is a type of its own, so it can be registered and silenced by
// name. It needs its own describe because the inherited one takes a Describe<Recorder>.
class QuietRecorder : public Recorder {
public:
    static void describe(Describe<QuietRecorder>&) {}
};

TEST_F(Physics2DTest, TypesWithoutContactCallbacksHearNothingOthersStillDo) {
    app().types().add<Recorder>("Recorder");
    app().types().add<QuietRecorder>("QuietRecorder");
    // The exclusion goes by registered type name and stays with that type: a plain Recorder on the
    // same ball is still called, although QuietRecorder derives from it.
    phys().no_contact_callbacks("QuietRecorder");
    ground(0.0f);
    GameObject* b = ball({0, 3});
    auto* quiet = b->add_component<QuietRecorder>();
    step_seconds(2.0);
    EXPECT_TRUE(quiet->events.empty());
    auto* rec = b->add_component<Recorder>();
    // The ball has already come to rest by now, so the enter counted below comes from a contact
    // that began before this listener existed.
    step(3);
    EXPECT_EQ(rec->count("center:Ground"), 1) << "the contact is new to the only listener";
    EXPECT_GT(rec->count("cstay:Ground"), 0);
    EXPECT_TRUE(quiet->events.empty());
}

TEST_F(Physics2DTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    const int ghosts = app().layer("Ghost");
    GameObject* g = ground(0.0f);
    (void)g;
    // The rule is set as (0, ghosts) and read back as (ghosts, 0), so the matrix must treat both
    // orders as the same pair.
    phys().ignore_layer_collision(0, ghosts);
    GameObject* b = ball({0, 3}, 0.5f, "Ball", ghosts);
    EXPECT_TRUE(phys().get_ignore_layer_collision(ghosts, 0));
    step_seconds(1.5);
    EXPECT_LT(b->position().y, -1.0f);
    // Collide again: a new ball on the same layer lands.
    phys().ignore_layer_collision(0, ghosts, false);
    // The first ball is already below the ground and could not land any more, so a second one is
    // dropped at x 5, still over the ground.
    GameObject* c = ball({5, 3}, 0.5f, "Second", ghosts);
    step_seconds(1.5);
    EXPECT_NEAR(c->position().y, 1.0f, 0.05f);
}

TEST_F(Physics2DTest, OneSidedChainHoldsOnlyFromItsRightSide) {
    // Points from right to left: the solid side faces up.
    GameObject* floor = spawn("Floor");
    auto* e = floor->add_component<EdgeCollider2D>();
    // Going from right to left, the right-hand side of the line is up, so a ball falling from
    // above is held at its radius, 0.3.
    e->points = {{10, 0}, {0, 0}, {-10, 0}};
    floor->set_active(true);
    GameObject* a = ball({-3, 2}, 0.3f, "A");
    step_seconds(2.0);
    EXPECT_NEAR(a->position().y, 0.3f, 0.05f);

    GameObject* ceiling = spawn("Wrong", {20, 0});
    auto* w = ceiling->add_component<EdgeCollider2D>();
    // The same line in the opposite order has its solid side facing down, so a ball from above
    // drops through. Being centred at x 20, it is clear of the first floor's ball.
    w->points = {{-10, 0}, {0, 0}, {10, 0}};
    ceiling->set_active(true);
    GameObject* c = ball({20, 2}, 0.3f, "C");
    step_seconds(2.0);
    EXPECT_LT(c->position().y, -1.0f);

    // A two-sided line holds either way.
    GameObject* both = spawn("Both", {40, 0});
    auto* t = both->add_component<EdgeCollider2D>();
    t->twoSided = true;
    t->points = {{-10, 0}, {0, 0}, {10, 0}};
    both->set_active(true);
    GameObject* d = ball({40, 2}, 0.3f, "D");
    step_seconds(2.0);
    EXPECT_NEAR(d->position().y, 0.3f, 0.05f);
}

TEST_F(Physics2DTest, RayAndCircleCastsRespectLayerMasks) {
    const int walls = app().layer("Wall");
    GameObject* w = spawn("Wall", {5, 0});
    w->layer = walls;
    w->add_component<BoxCollider2D>()->size = {1, 4};
    w->set_active(true);
    GameObject* f = spawn("Floor", {0, -3});
    f->add_component<BoxCollider2D>()->size = {20, 1};
    f->set_active(true);
    GameObject* t = spawn("Trigger", {2, 0});
    auto* tb = t->add_component<BoxCollider2D>();
    tb->isTrigger = true;
    // The default ray mask leaves this layer out, which is why the first ray below passes the
    // trigger and reaches the wall.
    t->layer = 2;  // "Ignore Raycast"
    t->set_active(true);
    // One frame runs before the first query, so the objects just switched on have been through an
    // update.
    step(1);

    RaycastHit2D hit = phys().raycast({0, 0}, {1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->game_object(), w);
    // The wall is 1 wide and centred at x 5, so its near face is at 4.5. A ray of length 4
    // therefore falls short.
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(phys().raycast({0, 0}, {1, 0}, 4.0f));                        // too short
    EXPECT_FALSE(phys().raycast({0, 0}, {1, 0}, 100.0f, LayerMask(1 << 0)));   // wall's layer not in the mask
    // Being a trigger does not hide a collider from 2D rays; only its layer did. With all layers
    // allowed, the trigger is nearer than the wall and wins.
    EXPECT_TRUE(phys().raycast({0, 0}, {1, 0}, 100.0f, LayerMask::all()));     // the trigger, at x 1.5
    EXPECT_NEAR(phys().raycast({0, 0}, {1, 0}, 100.0f, LayerMask::all()).point.x, 1.5f, 1e-3f);
    RaycastHit2D down = phys().raycast({0, 0}, {0, -1}, 1000.0f);
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, -2.5f, 1e-3f);

    // Circle casts: a sweep stops a radius short; a zero sweep tests overlap.
    RaycastHit2D c = phys().circle_cast({0, 0}, 0.5f, {1, 0}, 100.0f, LayerMask(1 << walls));
    ASSERT_TRUE(c);
    // The circle's centre stops at 4.5 - 0.5 = 4.0. The wall-only mask keeps the trigger at x 2
    // out of the sweep.
    EXPECT_NEAR(c.distance, 4.0f, 0.02f);
    EXPECT_NEAR(c.centroid.x, 4.0f, 0.02f);
    // With no direction only the start position counts: from 3.8 the circle reaches 4.3 and misses
    // the face at 4.5, from 4.2 it reaches 4.7 and overlaps. The last line repeats that overlap
    // with a mask that excludes the wall.
    EXPECT_FALSE(phys().circle_cast({3.8f, 0}, 0.5f, {0, 0}, 1.0f, LayerMask(1 << walls)));
    EXPECT_TRUE(phys().circle_cast({4.2f, 0}, 0.5f, {0, 0}, 1.0f, LayerMask(1 << walls)));
    EXPECT_FALSE(phys().circle_cast({4.2f, 0}, 0.5f, {0, 0}, 1.0f, LayerMask(1 << 0)));
}

TEST_F(Physics2DTest, CollidersAddedAndRemovedInCallbacksAreSafe) {
    GameObject* zone = spawn("Zone");
    auto* box = zone->add_component<BoxCollider2D>();
    box->size = {4, 1};
    box->isTrigger = true;
    auto* rec = zone->add_component<Recorder>();
    zone->set_active(true);
    GameObject* b = ball({0, 3});
    auto* rb = b->get_component<Rigidbody2D>();
    // On entering, the ball grows a second circle below it and loses its first one.
    bool swapped = false;
    rec->on_enter = [&](Collider2D& other) {
        // The circle added below enters the zone too and runs this hook again. Without the flag
        // each enter would add another circle and disable the one just added.
        if (swapped) return;
        swapped = true;
        auto* extra = other.game_object().add_component<CircleCollider2D>();
        // The zone's top is at 0.5, so the ball enters with its centre near y 1. One unit lower
        // puts the new circle near y 0, inside the zone, which gives the second enter.
        extra->offset = {0, -1};
        extra->set_radius(0.25f);
        other.set_enabled(false);
    };
    step_seconds(1.5);
    EXPECT_EQ(rec->count("enter:Ball"), 2);  // the first circle, then the one added in the callback
    ASSERT_NE(rb->body(), nullptr);
    int fixtures = 0;
    // Walks Box2D's own fixture list to confirm that the body really lost the 0.5 circle and holds
    // just the new 0.25 one.
    for (b2Fixture* f = rb->body()->GetFixtureList(); f; f = f->GetNext()) {
        ++fixtures;
        EXPECT_NEAR(f->GetShape()->m_radius, 0.25f, 1e-5f);
    }
    EXPECT_EQ(fixtures, 1);

    // Deactivating and destroying a body mid-contact leaves the world sound.
    b->set_active(false);
    step(2);
    b->set_active(true);
    step(2);
    app().destroy(b);
    step(5);
    EXPECT_EQ(phys().world().GetBodyCount(), 1);  // only the zone's own static body
}

TEST_F(Physics2DTest, WheelJointMotorDrivesTheCarRight) {
    ground(-0.5f);
    GameObject* car = spawn("Car", {0, 1.2f});
    auto* body = car->add_component<Rigidbody2D>();
    body->mass = 2.0f;
    car->add_component<BoxCollider2D>()->size = {2.0f, 0.5f};
    // Wheels of radius 0.4 centred at y 0.4 start exactly on the ground, whose top is at 0. The
    // high friction lets the motor's turning become forward motion.
    auto make_wheel = [&](float x) {
        GameObject* w = spawn("Wheel", {x, 0.4f});
        auto* rb = w->add_component<Rigidbody2D>();
        rb->mass = 0.5f;
        auto* c = w->add_component<CircleCollider2D>();
        c->radius = 0.4f;
        c->friction = 1.0f;
        w->set_active(true);
        return rb;
    };
    Rigidbody2D* back = make_wheel(-0.7f);
    Rigidbody2D* front = make_wheel(0.7f);
    auto* j1 = car->add_component<WheelJoint2D>();
    j1->connectedBody = back;
    // Anchors are local to the car: 1.2 - 0.8 = 0.4 is the wheel's height, and x -0.7 matches its
    // centre, so the joint starts without an offset.
    j1->anchor = {-0.7f, -0.8f};
    // A negative speed turns the wheel clockwise, which rolls the car to the right. The check on
    // joint_speed expects most of the requested -720.
    j1->motor = {-720.0f, 1000.0f};
    auto* j2 = car->add_component<WheelJoint2D>();
    j2->connectedBody = front;
    j2->anchor = {0.7f, -0.8f};
    // The front wheel rolls freely, so the back wheel does all the driving.
    j2->useMotor = false;
    // The car is switched on last, when both wheels it connects to are already active.
    car->set_active(true);
    step_seconds(3.0);
    ASSERT_NE(j1->joint(), nullptr);
    EXPECT_GT(car->position().x, 5.0f);
    EXPECT_LT(j1->joint_speed(), -600.0f);
    EXPECT_GT(car->position().y, 0.3f);  // still on its wheels
    // Suspension: the body sits on springs, not rigidly on the axle.
    EXPECT_NE(j1->joint()->GetJointTranslation(), 0.0f);

    // A motor with zero speed but full torque acts as a brake, so the car must come to a halt
    // instead of coasting.
    j1->set_motor({0.0f, 1000.0f});
    step_seconds(3.0);
    EXPECT_NEAR(body->get_velocity().x, 0.0f, 0.5f);
}

// A box scaled flat or placed beyond what a float holds used to abort inside Box2D; it collides with nothing.
TEST_F(Physics2DTest, ABoxWithNoAreaCollidesWithNothingInsteadOfEndingTheGame) {
    ground();
    // Zero width, zero height, an area too small to use, and sides so large that their product
    // overflows a float.
    const glm::vec3 cases[] = {{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1e-9f, 1e-9f, 1.0f}, {3e38f, 3e38f, 1.0f}};
    for (const glm::vec3& scale : cases) {
        GameObject* g = spawn("Flat", {0, 3});
        g->local_scale = scale;
        g->add_component<BoxCollider2D>()->size = {1, 1};
        g->set_active(true);
    }
    // Position and size each fit a float, but the far edge does not: 3e38 + 0.5e38 is above the
    // largest float, about 3.4e38.
    GameObject* far = spawn("Far", {3e38f, 3e38f});
    far->add_component<BoxCollider2D>()->size = {1e38f, 1e38f};
    far->set_active(true);
    GameObject* b = ball({0, 3});
    // The ball starts at the very spot where the flat boxes are. Ten frames only need to show that
    // it begins to fall, not that it lands.
    step(10);
    EXPECT_LT(b->position().y, 3.0f) << "the ball falls through the flat boxes";
}

}  // namespace
}  // namespace sy
