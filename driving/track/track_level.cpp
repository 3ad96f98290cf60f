/*
 * Turns a finished TrackBuild into live scene objects: meshes, colliders, triggers and the
 * components that react to them. The build arrives by one of two ways, read from a file in awake
 * or handed over through use_build, and both set built_ before make_objects creates the children
 * and use_environment picks the sky. make_objects works through the road, sea, fail zones and
 * items, calls make_stunts for the moving and scripted parts, and ends with the finish scene.
 * Afterwards fill_level_data finds the spawn point and finish again by child name, and find_built
 * hands other code a level whose build succeeded.
 */
#include "driving/track/cornering_assist.hpp"
#include "driving/track/tutorial_hint.hpp"
#include "driving/track/track_level.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "driving/car/barrel_roller.hpp"
#include "driving/camera/camera_angle_changer.hpp"
#include "driving/dressing/skybox_switcher.hpp"
#include "driving/level/check_point.hpp"
#include "driving/stunts/fix_rotation_trigger.hpp"
#include "driving/stunts/gravity_activator.hpp"
#include "driving/track/level_objects.hpp"
#include "driving/stunts/mechanic_controller.hpp"
#include "driving/stunts/moving_platform.hpp"
#include "driving/stunts/roll_trigger.hpp"
#include "driving/car/vehicle_values_changer.hpp"
#include "driving/track/coin_collecter.hpp"
#include "driving/level/level_fail_trigger.hpp"
#include "driving/stunts/nitro_triggerer.hpp"
#include "driving/track/pickup.hpp"
#include "driving/level/target.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

namespace {

// One set of materials per App, shared by the levels it shows, so a second level reuses what the
// first one made.
struct TrackMaterials {
    std::shared_ptr<Material> track, water, coin, star, nitro, boost, flag, crate, deck, hammer;
};

using level_objects::add_mesh;
using level_objects::child;
using level_objects::make;
using level_objects::place;

// A null track material means the set has not been made yet. That one pointer stands for all ten,
// so a new material has to be created inside the same block.
TrackMaterials& materials(App& app) {
    TrackMaterials& m = app.state<TrackMaterials>();
    if (!m.track) {
        m.track = make("TrackVertexColour", Color::white(), Color::black(), true);
        m.water = make("Water", Color(0.12f, 0.45f, 0.72f), Color(0.02f, 0.08f, 0.14f));
        m.coin = make("Coin", Color(1.0f, 0.8f, 0.15f), Color(0.45f, 0.3f, 0.0f));
        m.star = make("Star", Color(1.0f, 0.95f, 0.3f), Color(0.6f, 0.5f, 0.05f));
        m.nitro = make("NitroCan", Color(0.15f, 0.55f, 1.0f), Color(0.05f, 0.2f, 0.45f));
        m.boost = make("BoostPad", Color(1.0f, 0.45f, 0.1f), Color(0.6f, 0.2f, 0.0f));
        m.flag = make("Dancer", Color::white(), Color::black(), true);
        m.crate = make("Crate", Color(0.62f, 0.42f, 0.22f));
        m.deck = make("PlatformDeck", Color(0.98f, 0.78f, 0.1f), Color(0.25f, 0.18f, 0.0f));
        m.hammer = make("Hammer", Color(0.75f, 0.12f, 0.12f));
    }
    return m;
}

// Builds the star as two ten-triangle fans, one facing each way along z. The centre of each fan
// sits half the depth out and its rim at 0.3 of that, which gives the raised middle: with depth
// 0.3 the centres are at z = ±0.15 and the rims at ±0.045.
Mesh star_mesh(float outer, float inner, float depth) {
    Mesh m;
    const float h = depth * 0.5f;
    std::vector<glm::vec3> ring;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up: i = 0 gives (0, outer), i = 1 an
        // inner corner, and so on, for five tips.
        const float a = 3.14159265f * 2.0f * static_cast<float>(i) / 10.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        ring.push_back({std::sin(a) * r, std::cos(a) * r, 0.0f});
    }
    for (float side : {-1.0f, 1.0f}) {
        // Indices count from the first vertex of this side. A side has 11 vertices, the centre and
        // ten rim points, so base is 0 for the back and 11 for the front.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        Vertex c;
        c.position = {0, 0, side * h};
        c.normal = {0, 0, side};
        m.vertices.push_back(c);
        for (const auto& p : ring) {
            Vertex v;
            v.position = p + glm::vec3(0, 0, side * h * 0.3f);
            // The normal leans outwards with the rim point, so the light falls off from the middle
            // of the star to its tips.
            v.normal = glm::normalize(glm::vec3(0, 0, side) + p * 0.3f);
            m.vertices.push_back(v);
        }
        for (std::uint32_t i = 0; i < 10; ++i) {
            // The modulo closes the fan: at i = 9, a is base + 10 and b wraps back to base + 1.
            const std::uint32_t a = base + 1 + i, b = base + 1 + (i + 1) % 10;
            // The rim runs clockwise seen from +z, so the front swaps a and b to wind
            // counter-clockwise towards its viewer. The back is seen from the other side and takes
            // them in order.
            if (side > 0) m.indices.insert(m.indices.end(), {base, b, a});
            else m.indices.insert(m.indices.end(), {base, a, b});
        }
    }
    m.changed();
    return m;
}

// Adds a small particle cloud as a child of a pickup, so it moves with it. At rate 12 and a
// lifetime of at most 0.9 about 11 particles are alive at once, well under the cap of 40.
ParticleSystem* sparkle(App& app, GameObject& parent, Color colour, float rate) {
    GameObject* g = app.create_object("Sparkle", &parent);
    auto* p = g->add_component<ParticleSystem>();
    p->rateOverTime = rate;
    p->startLifetime = {0.5f, 0.9f};
    p->startSpeed = {0.5f, 1.5f};
    p->startSize = {0.1f, 0.25f};
    p->startColors = {colour, Color::white()};
    p->shapeRadius = 0.8f;
    p->maxParticles = 40;
    return p;
}

}  // namespace

// The built_ test leaves a track handed in by use_build alone, so `file` is not read for it. When
// loading fails the error is logged and built_ stays false, which keeps this level out of
// find_built and makes fill_level_data do nothing.
void TrackLevel::awake() {
    if (built_) return;
    if (!build_track_file(app().content_path(file), build_, error_)) {
        app().log().error(error_);
        return;
    }
    built_ = true;
    make_objects();
    use_environment();
}

// Setting built_ here is what makes a later awake return at once. This method has no such test
// itself: a second call would run make_objects again and add the components and items a second
// time.
void TrackLevel::use_build(TrackBuild build) {
    build_ = std::move(build);
    error_.clear();
    built_ = true;
    make_objects();
    use_environment();
}

void TrackLevel::use_environment() {
    // A level with an environment of its own (a night race) plays in it, whatever the panel chose.
    if (build_.environment <= 0) return;
    // Zero or less means the track names no environment. A scene without a SkyboxSwitcher keeps
    // the look it has.
    if (auto* sky = app().find_object_of_type<SkyboxSwitcher>()) sky->SwitchEnvironment(build_.environment);
}

// Needs build_ to be complete. Parents are placed before their children get world positions,
// because moving a parent afterwards would carry the children away from where the build put them.
void TrackLevel::make_objects() {
    App& a = app();
    GameObject& self = game_object();
    TrackMaterials& mats = materials(a);
    // Geometry is built in world space: the level object stays at the origin.
    self.set_position(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    self.set_rotation(glm::quat(1, 0, 0, 0));

    // Makes one drivable surface from a visible mesh and a separate triangle list for physics.
    // With no collider indices there is no object at all, so a track without loops gets no "Loops"
    // child. The vertices and indices must be in place before rebuild, which makes the physics
    // shape from them.
    auto road_object = [&](const std::string& name, Mesh& mesh, const TrackCollider& col, const std::string& tag) {
        if (col.indices.empty()) return;
        GameObject* g = child(a, self, name);
        g->tag = tag;
        add_mesh(*g, mesh, mats.track, true);
        auto* mc = g->add_component<MeshCollider>();
        mc->vertices = col.vertices;
        mc->indices = col.indices;
        mc->friction = 1.0f;
        mc->rebuild();
    };
    road_object("Road", build_.road, build_.road_collider, "Untagged");
    // Loops are kept apart from the road because a tag belongs to a whole object: "TrackGravity"
    // must mark the loop surface and not the ordinary road.
    road_object("Loops", build_.loop_road, build_.loop_collider, "TrackGravity");
    if (!build_.dressing.vertices.empty()) add_mesh(*child(a, self, "Dressing"), build_.dressing, mats.track, true);

    GameObject* sea = child(a, self, "Sea");
    // The sea is centred under the track's bounds, not on the origin, so a long track stays over
    // the water.
    sea->set_position({build_.bounds.center().x, build_.sea_level, build_.bounds.center().z});
    add_mesh(*sea, mesh_builder::plane(1400.0f, 1400.0f, 1), mats.water, true);

    GameObject* zones = child(a, self, "FailZones");
    for (size_t i = 0; i < build_.fail_zones.size(); ++i) {
        const TrackBox& z = build_.fail_zones[i];
        // The first fail zone is taken to be the one under the whole level and is named "Water".
        // The others are named after the piece they belong to, so a zone with piece 7 becomes "Gap
        // 7". The order of fail_zones therefore matters.
        GameObject* g = a.create_object(i == 0 ? "Water" : "Gap " + std::to_string(z.piece), zones);
        place(*g, z.pose);
        auto* box = g->add_component<BoxCollider>();
        box->size = z.size;
        box->is_trigger = true;
        box->rebuild();
        box->rebuild();
        g->add_component<LevelFailTrigger>();
    }

    GameObject* items = child(a, self, "Items");
    // One running number per item kind, indexed by the enum value and used in the object names:
    // coin, star, coin gives "Coin 1", "Star 1", "Coin 2". A sixth kind needs a larger array as
    // well as its own case.
    int counts[5] = {0, 0, 0, 0, 0};
    for (const TrackItem& it : build_.items) {
        const int n = ++counts[static_cast<int>(it.kind)];
        switch (it.kind) {
            case TrackItemKind::Coin: {
                GameObject* g = a.create_object("Coin " + std::to_string(n), items);
                place(*g, it.pose);
                GameObject* disc = a.create_object("Disc", g);
                // Stands the coin on edge. The turn is on the child, so the item itself keeps the
                // pose from the build.
                disc->local_rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                add_mesh(*disc, mesh_builder::cylinder(0.55f, 0.14f, 16), mats.coin, false);
                auto* s = g->add_component<SphereCollider>();
                // More than twice the radius of the visible disc, so a car that passes close by
                // still touches the coin.
                s->radius = 1.3f;
                s->is_trigger = true;
                s->rebuild();
                g->add_component<CoinCollecter>();
                break;
            }
            case TrackItemKind::Star: {
                GameObject* g = a.create_object("Star " + std::to_string(n), items);
                place(*g, it.pose);
                GameObject* shape = a.create_object("Shape", g);
                add_mesh(*shape, star_mesh(0.9f, 0.4f, 0.3f), mats.star, false);
                sparkle(a, *g, Color(1.0f, 0.9f, 0.3f), 12.0f);
                auto* s = g->add_component<SphereCollider>();
                s->radius = 1.4f;
                s->is_trigger = true;
                s->rebuild();
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                auto* p = g->add_component<Pickup>();
                p->pickupType = PickupType::Star;
                p->respawnAfterTime = false;
                p->impactFx = "star.wav";
                break;
            }
            case TrackItemKind::Nitro: {
                GameObject* g = a.create_object("Nitro " + std::to_string(n), items);
                place(*g, it.pose);
                GameObject* can = a.create_object("Can", g);
                add_mesh(*can, mesh_builder::cylinder(0.35f, 1.1f, 14), mats.nitro, false);
                GameObject* cap = a.create_object("Cap", can);
                // The can is 1.1 high, so its top is at 0.55. A cap 0.2 high centred at 0.65 spans
                // 0.55 to 0.75 and sits right on it.
                cap->local_position = {0, 0.65f, 0};
                add_mesh(*cap, mesh_builder::cylinder(0.18f, 0.2f, 10), mats.coin, false);
                sparkle(a, *g, Color(0.4f, 0.8f, 1.0f), 10.0f);
                auto* s = g->add_component<SphereCollider>();
                s->radius = 1.4f;
                s->is_trigger = true;
                s->rebuild();
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                auto* p = g->add_component<Pickup>();
                p->pickupType = PickupType::Nitro;
                p->pickupValue = 30.0f;
                p->impactFx = "whoosh.wav";
                break;
            }
            case TrackItemKind::Boost: {
                GameObject* g = a.create_object("Boost " + std::to_string(n), items);
                place(*g, it.pose);
                GameObject* plate = a.create_object("Plate", g);
                Mesh arrows;
                for (int k = 0; k < 3; ++k) {
                    // Three wedges at z = -1.2, 0 and 1.2, each 0.8 deep, which leaves gaps of 0.4
                    // between them. They are joined into one mesh, so the pad is drawn as a single
                    // object.
                    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -1.2f + 1.2f * static_cast<float>(k)});
                    arrows.append(mesh_builder::wedge({2.6f, 0.06f, 0.8f}), m);
                }
                add_mesh(*plate, std::move(arrows), mats.boost, false);
                auto* box = g->add_component<BoxCollider>();
                box->size = {4.0f, 2.0f, 3.5f};
                // Lifts the box by half its height, so it reaches from the pad surface up to 2
                // instead of lying half below the road.
                box->center = {0, 1.0f, 0};
                box->is_trigger = true;
                box->rebuild();
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                src->clip = "whoosh.wav";
                auto* t = g->add_component<NitroTriggerer>();
                t->forceAmount = 12.0f;
                break;
            }
            case TrackItemKind::Checkpoint: {
                GameObject* g = a.create_object("Checkpoint " + std::to_string(n), items);
                place(*g, it.pose);
                auto* box = g->add_component<BoxCollider>();
                // Wider than the posts, which stand at x = ±5: the box reaches to ±7, so a car
                // that passes just outside a post still sets off the checkpoint.
                box->size = {14.0f, 6.0f, 1.5f};
                box->center = {0, 3.0f, 0};
                box->is_trigger = true;
                box->rebuild();
                GameObject* respawn = a.create_object("Respawn", g);
                // The trigger ends 0.75 from the gate's middle, so a respawn point at 2 lies 1.25
                // past it, and the height of 1 keeps the car clear of the road.
                respawn->local_position = {0, 1.0f, 2.0f};
                GameObject* marker = a.create_object("Indicator", g);
                for (float x : {-5.0f, 5.0f}) {
                    GameObject* post = a.create_object("Flag", marker);
                    post->local_position = {x, 1.5f, 0};
                    add_mesh(*post, mesh_builder::cylinder(0.15f, 3.0f, 8), mats.boost, false);
                }
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                src->clip = "tick.wav";
                auto* cp = g->add_component<CheckPoint>();
                cp->playerSpawnPosition = Handle<GameObject>(respawn);
                cp->checkpointIndicator = Handle<GameObject>(marker);
                break;
            }
        }
    }

    make_stunts();
    // Either value above zero is enough to add the component, and both are then written, so a
    // level can have one kind of help with the other at zero.
    if (build_.assist > 0.0f || build_.steer_assist > 0.0f) {
        auto* assist = game_object().add_component<CorneringAssist>();
        assist->strength = build_.assist;
        assist->steer = build_.steer_assist;
    }
    place(*child(a, self, "SpawnPoint"), build_.spawn);

    GameObject* finish = child(a, self, "Finish");
    place(*finish, build_.finish);
    GameObject* trigger = child(a, *finish, "Line");
    place(*trigger, build_.finish_trigger.pose);
    auto* box = trigger->add_component<BoxCollider>();
    box->size = build_.finish_trigger.size;
    box->is_trigger = true;
    box->rebuild();
    auto* target = trigger->add_component<Target>();
    GameObject* car_pos = child(a, *finish, "CarPos");
    place(*car_pos, build_.finish_car_pos);
    // The finish scene: a camera in front of the parked car, a celebrating figure beside it, confetti.
    GameObject* anicam = child(a, *finish, "AniCam");
    {
        const glm::vec3 at = build_.finish_car_pos.position;
        // The parked car's own forward and right directions, so the finish scene keeps its layout
        // whichever way the track ends. For a car at the origin facing +z the camera stands at (3,
        // 2.2, 7) and looks at (0, 0.5, 0).
        const glm::vec3 f = build_.finish_car_pos.rotation * glm::vec3(0, 0, 1);
        const glm::vec3 r = build_.finish_car_pos.rotation * glm::vec3(1, 0, 0);
        anicam->set_position(at + f * 7.0f + r * 3.0f + glm::vec3(0, 2.2f, 0));
        anicam->look_at(at + glm::vec3(0, 0.5f, 0));
        auto* cam = anicam->add_component<Camera>();
        cam->fieldOfView = 55.0f;
        cam->depth = 5.0f;
        cam->farClipPlane = 900.0f;
        // The camera, the figure and the confetti are all left switched off. Target gets handles
        // to them and to the parking place, which is its way to reach them at the finish.
        anicam->set_active(false);
        GameObject* dancer = child(a, *finish, "Dancer");
        // The same 3 to the right as the camera but 6 nearer to the car, so the figure stands
        // straight in front of the camera and beside the car.
        dancer->set_position(at + r * 3.0f + f * 1.0f);
        dancer->set_rotation(build_.finish_car_pos.rotation * glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)));
        Mesh fig;
        fig.append(mesh_builder::capsule(0.3f, 1.2f), glm::translate(glm::mat4(1.0f), {0, 0.9f, 0}), pack_color({0.95f, 0.3f, 0.5f, 1}));
        fig.append(mesh_builder::sphere(0.22f, 12, 8), glm::translate(glm::mat4(1.0f), {0, 1.7f, 0}), pack_color({0.96f, 0.8f, 0.65f, 1}));
        // Translate first, then rotate, so each arm turns about its own middle. The angles of +0.5
        // and -0.5 mirror each other and lean the upper ends outwards, like raised arms.
        fig.append(mesh_builder::box({0.12f, 0.7f, 0.12f}), glm::rotate(glm::translate(glm::mat4(1.0f), {-0.4f, 1.6f, 0}), 0.5f, {0, 0, 1}),
                   pack_color({0.96f, 0.8f, 0.65f, 1}));
        fig.append(mesh_builder::box({0.12f, 0.7f, 0.12f}), glm::rotate(glm::translate(glm::mat4(1.0f), {0.4f, 1.6f, 0}), -0.5f, {0, 0, 1}),
                   pack_color({0.96f, 0.8f, 0.65f, 1}));
        add_mesh(*dancer, std::move(fig), mats.flag, false);
        dancer->set_active(false);
        target->dancingcharacter = Handle<GameObject>(dancer);
    }
    GameObject* confetti = child(a, *finish, "Confetti");
    confetti->set_position(build_.finish.position + glm::vec3(0, 6.0f, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* g = a.create_object("Burst", confetti);
        // The offset is turned by the finish rotation, so the two bursts stand 5 to the left and
        // right of the gate whatever its heading.
        g->set_position(build_.finish.position + build_.finish.rotation * glm::vec3(side * 5.0f, 6.0f, 0.0f));
        // Minus 90 degrees about x turns the object's +z axis straight up.
        g->set_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        auto* p = g->add_component<ParticleSystem>();
        p->playOnAwake = false;
        p->looping = false;
        p->duration = 2.0f;
        // No steady stream: each emitter gives one burst of 80 particles at time 0 and does not
        // loop, 160 in all for both sides.
        p->rateOverTime = 0.0f;
        p->bursts = {{0.0f, 80}};
        p->startSpeed = {6.0f, 12.0f};
        p->startLifetime = {1.5f, 2.5f};
        p->startSize = {0.15f, 0.3f};
        p->gravityModifier = 0.6f;
        p->coneAngle = 35.0f;
        p->simulationSpace = SimulationSpace::World;
        p->startColors = {Color(1, 0.2f, 0.3f), Color(0.2f, 0.8f, 1), Color(1, 0.9f, 0.2f), Color(0.4f, 1, 0.4f)};
    }
    confetti->set_active(false);
    target->Sparkls = Handle<GameObject>(confetti);
    target->anicam = Handle<GameObject>(anicam);
    target->carPos = Handle<GameObject>(car_pos);
}

namespace {

// Makes a placed trigger volume and returns its collider. Callers go on through game_object() to
// add the component that reacts to the car.
BoxCollider* trigger_box(App& a, GameObject& parent, const std::string& name, const TrackBox& box) {
    GameObject* g = a.create_object(name, &parent);
    place(*g, box.pose);
    auto* c = g->add_component<BoxCollider>();
    c->size = box.size;
    c->is_trigger = true;
    c->rebuild();
    return c;
}

// An audio source without a clip that stays silent on awake. The sounds for these stunts are named
// in the voiceOvers of the component next to it.
AudioSource* quiet_source(GameObject& g) {
    auto* src = g.add_component<AudioSource>();
    src->playOnAwake = false;
    return src;
}

}  // namespace

// Builds the parts that move or act on the car, all below one "Stunts" object. The plain triggers
// share trigger_box. Platforms, shuttles and hammers also get an Animator, and the three differ in
// what starts it: a catch, nothing at all, or a wake box.
void TrackLevel::make_stunts() {
    App& a = app();
    GameObject& self = game_object();
    TrackMaterials& mats = materials(a);
    // A track without stunts gets no "Stunts" object. A new list in TrackBuild must be added to
    // this test too, or a level that has that stunt alone would return here and show nothing.
    if (build_.rolls.empty() && build_.slow_motions.empty() && build_.falling.empty() && build_.fix_rotations.empty() &&
        build_.grips.empty() && build_.platforms.empty() && build_.hammers.empty() && build_.shuttles.empty() && build_.hints.empty())
        return;
    GameObject* stunts = child(a, self, "Stunts");
    for (size_t i = 0; i < build_.rolls.size(); ++i) {
        const TrackRoll& r = build_.rolls[i];
        GameObject& g = trigger_box(a, *stunts, "Roll " + std::to_string(i + 1), r.trigger)->game_object();
        quiet_source(g);
        auto* t = g.add_component<RollTrigger>();
        // Just the sign counts: above zero is left, and zero goes to the right along with the
        // negative values.
        t->rollDirection = r.direction > 0 ? RollDirection::Left : RollDirection::Right;
        t->rollRotationAxies = RollAxies::Z;
        t->minVelocity = r.minVelocity;
        t->automaticRollCount = false;
        t->rollCount = r.rolls;
        t->voiceOvers = {"whoosh.wav"};
    }
    for (size_t i = 0; i < build_.slow_motions.size(); ++i) {
        const TrackSlowMotion& m = build_.slow_motions[i];
        GameObject& g = trigger_box(a, *stunts, "SlowMotion " + std::to_string(i + 1), m.trigger)->game_object();
        quiet_source(g);
        auto* cut = g.add_component<CameraAngleChanger>();
        cut->voiceOvers = {"vo_go.wav"};
        // The views are added in the order of the build, which becomes the order of
        // cameraPositionsToReach.
        for (size_t k = 0; k < m.views.size(); ++k) {
            // Only the local placement counts: it is where the camera goes inside the chase rig.
            GameObject* view = a.create_object("View " + std::to_string(k + 1), &g);
            view->local_position = m.views[k].position;
            view->local_rotation = m.views[k].rotation;
            cut->cameraPositionsToReach.emplace_back(view);
        }
    }
    for (size_t i = 0; i < build_.hints.size(); ++i)
        trigger_box(a, *stunts, "Hint " + std::to_string(i + 1), build_.hints[i].trigger)->game_object().add_component<TutorialHint>()->text =
            build_.hints[i].text;
    for (size_t i = 0; i < build_.fix_rotations.size(); ++i)
        trigger_box(a, *stunts, "FixRotation " + std::to_string(i + 1), build_.fix_rotations[i])->game_object().add_component<FixRotationTrigger>();
    for (size_t i = 0; i < build_.grips.size(); ++i) {
        const TrackGrip& grip = build_.grips[i];
        auto* changer = trigger_box(a, *stunts, "Grip " + std::to_string(i + 1), grip.trigger)->game_object().add_component<VehicleValuesChanger>();
        changer->steeringHelperLinearStrength = grip.linear;
        changer->steeringHelperAngularStrength = grip.angular;
    }
    for (size_t i = 0; i < build_.falling.size(); ++i) {
        const TrackFalling& fall = build_.falling[i];
        GameObject& g = trigger_box(a, *stunts, "Falling " + std::to_string(i + 1), fall.trigger)->game_object();
        auto* drop = g.add_component<GravityActivator>();
        for (size_t k = 0; k < fall.crates.size(); ++k) {
            const TrackBox& c = fall.crates[k];
            GameObject* crate = a.create_object("Crate " + std::to_string(k + 1), &g);
            // The crate is a child of the trigger box, which trigger_box has already placed, so
            // the pose given here is final.
            place(*crate, c.pose);
            add_mesh(*crate, mesh_builder::box(c.size), mats.crate, false);
            auto* body = crate->add_component<Rigidbody>();
            body->mass = 150.0f;
            // Kinematic and without gravity, the crate hangs where the build put it. Its body goes
            // into the GravityActivator's list below, which is how the trigger knows what to let
            // fall.
            body->set_kinematic(true);
            body->set_use_gravity(false);
            auto* box = crate->add_component<BoxCollider>();
            box->size = c.size;
            box->rebuild();
            drop->objectsToActivateGravityUpon.emplace_back(body);
        }
    }
    for (size_t i = 0; i < build_.platforms.size(); ++i) {
        const TrackPlatform& pl = build_.platforms[i];
        // The deck is a moving collider without a body: a car caught on it rides as its child.
        GameObject* deck = a.create_object("Platform " + std::to_string(i + 1), stunts);
        place(*deck, pl.deck);
        // The deck's pose marks its upper surface, so the slab is shifted down by half its
        // thickness: a deck 0.5 thick has its centre at -0.25 and its top at 0. The collider below
        // uses the same offset and has to stay in step with it.
        glm::mat4 slab = glm::translate(glm::mat4(1.0f), {0.0f, -pl.deck_size.y * 0.5f, 0.0f});
        Mesh m;
        m.append(mesh_builder::box(pl.deck_size), slab);
        // Low rails along both sides, with the outer faces flush with the deck edge: on a deck 5
        // wide they are centred at x = ±2.35. They are part of the mesh alone; the collider covers
        // just the slab.
        for (float s : {-1.0f, 1.0f})
            m.append(mesh_builder::box({0.3f, 0.5f, pl.deck_size.z}), glm::translate(glm::mat4(1.0f), {s * (pl.deck_size.x * 0.5f - 0.15f), 0.25f, 0.0f}));
        add_mesh(*deck, std::move(m), mats.deck, false);
        auto* solid = deck->add_component<BoxCollider>();
        solid->size = pl.deck_size;
        solid->center = {0.0f, -pl.deck_size.y * 0.5f, 0.0f};
        solid->friction = 1.0f;
        solid->rebuild();
        auto* anim = deck->add_component<Animator>();
        AnimState cross;
        cross.name = "Cross";
        cross.clip = AnimClip::Move;
        cross.duration = pl.ride;
        cross.amplitude = glm::length(pl.travel);
        // The animation wants a distance and a unit direction: travel (0, 3, 4) becomes amplitude
        // 5 and axis (0, 0.6, 0.8). The lower limit on the divisor keeps a travel of zero from
        // dividing by zero, and the axis is then zero as well.
        cross.axis = pl.travel / std::max(1e-3f, cross.amplitude);
        cross.loop = false;
        anim->states = {cross};
        anim->defaultState = "Cross";
        anim->set_enabled(false);  // the platform's catch starts it
        GameObject* catcher = a.create_object("Catch", deck);
        // A child of the deck, so the catch moves along with it. Just the position of the
        // catcher's pose is used; its rotation is not applied.
        catcher->local_position = pl.catcher.pose.position;
        auto* box = catcher->add_component<BoxCollider>();
        box->size = pl.catcher.size;
        box->is_trigger = true;
        box->rebuild();
        catcher->add_component<MovingPlatform>();
    }
    for (size_t i = 0; i < build_.shuttles.size(); ++i) {
        const TrackShuttle& sh = build_.shuttles[i];
        // A moving collider without a body: a car still on it when it slides away is left over the void.
        GameObject* deck = a.create_object("Shuttle " + std::to_string(i + 1), stunts);
        place(*deck, sh.deck);
        Mesh m;
        m.append(mesh_builder::box(sh.deck_size), glm::translate(glm::mat4(1.0f), {0.0f, -sh.deck_size.y * 0.5f, 0.0f}));
        add_mesh(*deck, std::move(m), mats.deck, false);
        auto* solid = deck->add_component<BoxCollider>();
        solid->size = sh.deck_size;
        solid->center = {0.0f, -sh.deck_size.y * 0.5f, 0.0f};
        solid->friction = 1.0f;
        solid->rebuild();
        auto* anim = deck->add_component<Animator>();
        const float reach = glm::length(sh.slide);
        // The three states form a ring through `next`, Bridged, Away, Back and Bridged again, so
        // none of them loops by itself. With bridged 2.5 and away 1.5 a full round takes 2.5 + 1.5
        // + 1.5 = 5.5 seconds.
        AnimState hold, out, back;
        hold.name = "Bridged";
        hold.duration = sh.bridged;
        hold.loop = false;
        hold.next = "Away";
        out.name = "Away";
        out.clip = AnimClip::Move;
        out.duration = sh.away;
        out.amplitude = reach;
        out.axis = sh.slide / reach;
        out.loop = false;
        out.next = "Back";
        back.name = "Back";
        back.clip = AnimClip::Slide;  // from the far end back to where it started
        // The way back uses the same time, distance and axis as the way out. Were they to differ,
        // the deck would jump where one state hands over to the next.
        back.duration = sh.away;
        back.amplitude = reach;
        back.axis = sh.slide / reach;
        back.loop = false;
        back.next = "Bridged";
        anim->states = {hold, out, back};
        anim->defaultState = "Bridged";
        // Runs from the start, unlike a platform, whose Animator stays disabled until a car is
        // caught.
        anim->play("Bridged");
    }
    for (size_t i = 0; i < build_.hammers.size(); ++i) {
        const TrackHammers& hm = build_.hammers[i];
        GameObject& wake = trigger_box(a, *stunts, "Wake " + std::to_string(i + 1), hm.wake)->game_object();
        // No handle ties this box to its hammers. They sit beside it under "Stunts" and carry the
        // tag "Mechanic" and an Animator parameter called "Trigger", so those strings must not be
        // changed on one side alone.
        wake.add_component<MechanicController>();
        for (size_t k = 0; k < hm.pivots.size(); ++k) {
            // Group and place in the group: the third hammer of the second group is "Hammer 2.3".
            GameObject* arm = a.create_object("Hammer " + std::to_string(i + 1) + "." + std::to_string(k + 1), stunts);
            arm->tag = "Mechanic";
            place(*arm, hm.pivots[k]);
            Mesh m;
            // The pivot is the object's origin and the hammer hangs below it, so turning the
            // object swings the head. With an arm of 4 the shaft runs from 0 down to -4 and the
            // head is centred at -4.
            m.append(mesh_builder::box({0.25f, hm.arm, 0.25f}), glm::translate(glm::mat4(1.0f), {0.0f, -hm.arm * 0.5f, 0.0f}));
            m.append(mesh_builder::box(hm.head), glm::translate(glm::mat4(1.0f), {0.0f, -hm.arm, 0.0f}));
            add_mesh(*arm, std::move(m), mats.hammer, false);
            // A kinematic body, so a swinging head strikes the car instead of pushing through it.
            auto* body = arm->add_component<Rigidbody>();
            body->mass = 400.0f;
            body->set_kinematic(true);
            body->set_use_gravity(false);
            // The collider covers the head alone; the shaft can be seen but does not touch the
            // car.
            auto* head = arm->add_component<BoxCollider>();
            head->size = hm.head;
            head->center = {0.0f, -hm.arm, 0.0f};
            head->rebuild();
            auto* anim = arm->add_component<Animator>();
            AnimState idle, swing;
            idle.name = "Idle";
            swing.name = "Swing";
            swing.clip = AnimClip::Wobble;
            swing.duration = hm.swing;
            swing.amplitude = hm.amplitude;
            swing.axis = {0.0f, 0.0f, 1.0f};
            // Sends the hammer from rest into its swing once "Trigger" is set. No transition leads
            // back to Idle.
            AnimTransition wake_up;
            wake_up.parameter = "Trigger";
            wake_up.to = "Swing";
            anim->states = {idle, swing};
            anim->transitions = {wake_up};
            anim->defaultState = "Idle";
            anim->play("Idle");
        }
    }
}

// Leaves the entry untouched when the track was not built. Otherwise the children are looked up by
// the names make_objects gave them, so a renamed child would go unnoticed and its handle would not
// be filled in.
void TrackLevel::fill_level_data(Level_Data& entry) const {
    if (!built_) return;
    GameObject& self = game_object();
    entry.LevelObject = Handle<GameObject>(&self);
    if (GameObject* sp = self.find_child("SpawnPoint")) entry.playerSpawnPoint = Handle<GameObject>(sp);
    Objectives_Info finish;
    if (GameObject* f = self.find_child("Finish")) finish.FinishPoint = Handle<GameObject>(f);
    finish.Instruction = build_.instruction;
    // Replaces the objectives the entry had: a track level has one, reaching the finish.
    entry.Objectives = {finish};
    entry.GiveReward = build_.giveReward;
    entry.coinsReward = build_.coinsReward;
}

TrackLevel* TrackLevel::find_built(App& app, Handle<TrackLevel>& cache) {
    // The cached level is used again just while it still exists, is built and is active in the
    // hierarchy. If one of these fails the cache is emptied and the scene is searched.
    if (TrackLevel* t = cache.get(); t && t->built() && t->game_object().active_in_hierarchy()) return t;
    cache.reset();
    for (TrackLevel* t : app.find_objects_of_type<TrackLevel>())
        if (t->built()) {
            // The first built level found wins and is remembered. When there is none the cache
            // stays empty, so the next call searches again.
            cache = Handle<TrackLevel>(t);
            return t;
        }
    return nullptr;
}

}  // namespace sy
