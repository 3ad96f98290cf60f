/*
 * Loads the map description once and turns the resulting build data into child objects of the
 * level object: the ground, the solid stunt pieces and the edge trigger, then the items, and last
 * the spawn point. awake() loads and make_objects() assembles; both work on build_, which stays as
 * the source for later queries. fill_level_data() relies on that work being done and gives the
 * controller nothing until built_ is set.
 */
#include "driving/free_roam/free_roam_level.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "driving/track/coin_collecter.hpp"
#include "driving/level/level_fail_trigger.hpp"
#include "driving/track/level_objects.hpp"
#include "driving/stunts/nitro_triggerer.hpp"
#include "driving/track/pickup.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// Kept in the App's state rather than in the level, so objects share these materials instead of
// each making its own.
struct FreeMapMaterials {
    std::shared_ptr<Material> painted, coin, nitro, boost;
};

using level_objects::add_mesh;
using level_objects::child;
using level_objects::make;
using level_objects::place;

FreeMapMaterials& materials(App& app) {
    FreeMapMaterials& m = app.state<FreeMapMaterials>();
    // painted stands for the whole set: the four are made in one pass, so if it exists the others
    // do too.
    if (!m.painted) {
        m.painted = make("FreeMapVertexColour", Color::white(), Color::black(), true);
        m.coin = make("Coin", Color(1.0f, 0.8f, 0.15f), Color(0.45f, 0.3f, 0.0f), false);
        m.nitro = make("NitroCan", Color(0.15f, 0.55f, 1.0f), Color(0.05f, 0.2f, 0.45f), false);
        m.boost = make("BoostPad", Color(1.0f, 0.45f, 0.1f), Color(0.6f, 0.2f, 0.0f), false);
    }
    return m;
}

void trigger_sphere(GameObject& g, float radius) {
    auto* s = g.add_component<SphereCollider>();
    s->radius = radius;
    s->is_trigger = true;
    s->rebuild();
}

}  // namespace

void FreeRoamLevel::awake() {
    // A second pass would add another full set of children to the same object.
    if (built_) return;
    std::string error;
    // On failure built_ stays false, so no children are made and fill_level_data() leaves its
    // entry alone.
    if (!build_free_map_file(app().content_path(file), build_, error)) {
        app().log().error(error);
        return;
    }
    built_ = true;
    make_objects();
}

void FreeRoamLevel::make_objects() {
    App& a = app();
    GameObject& self = game_object();
    FreeMapMaterials& mats = materials(a);
    // Geometry is built in world space: the level object stays at the origin.
    self.set_position(glm::vec3(0.0f));
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    self.set_rotation(glm::quat(1, 0, 0, 0));

    GameObject* ground = child(a, self, "Ground");
    add_mesh(*ground, build_.ground, mats.painted, true);
    auto* slab = ground->add_component<BoxCollider>();
    // The box reaches 1 m below zero while its top stays at the map's height: with height 6 it is
    // 7 tall, centred at 2.5, and spans -1 to 6.
    slab->size = {build_.size, build_.height + 1.0f, build_.size};
    slab->center = {0.0f, (build_.height - 1.0f) * 0.5f, 0.0f};
    slab->friction = 1.0f;
    slab->rebuild();

    auto solid = [&](const std::string& name, Mesh& mesh, const TrackCollider& col, const std::string& tag) {
        // A map without such pieces gets no object at all, so looking up "Loops" by name can come
        // back empty.
        if (col.indices.empty()) return;
        GameObject* g = child(a, self, name);
        g->tag = tag;
        add_mesh(*g, mesh, mats.painted, true);
        auto* mc = g->add_component<MeshCollider>();
        mc->vertices = col.vertices;
        mc->indices = col.indices;
        mc->friction = 1.0f;
        mc->rebuild();
    };
    // Stunts and loops are separate objects because a tag covers a whole object, and only the
    // loops may carry "TrackGravity".
    solid("Stunts", build_.stunts, build_.stunt_collider, "Untagged");
    solid("Loops", build_.loops, build_.loop_collider, "TrackGravity");

    GameObject* edge = child(a, *child(a, self, "FailZones"), "Edge");
    place(*edge, build_.fail_zone.pose);
    auto* box = edge->add_component<BoxCollider>();
    box->size = build_.fail_zone.size;
    box->is_trigger = true;
    box->rebuild();
    edge->add_component<LevelFailTrigger>();

    GameObject* items = child(a, self, "Items");
    // Each kind has its own count, raised before use, so names start at 1 and follow the order of
    // the build's item list.
    int coins = 0, cans = 0, pads = 0;
    for (const TrackItem& it : build_.items) {
        switch (it.kind) {
            case TrackItemKind::Coin: {
                GameObject* g = a.create_object("Coin " + std::to_string(++coins), items);
                place(*g, it.pose);
                GameObject* disc = a.create_object("Disc", g);
                // The cylinder's axis is y, so this quarter turn about x stands the coin on its
                // edge. Only the child turns; the item's own pose and trigger are unaffected.
                disc->local_rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
                add_mesh(*disc, mesh_builder::cylinder(0.55f, 0.14f, 16), mats.coin, false);
                // Wider than the 0.55 m disc, so a near pass also touches it.
                trigger_sphere(*g, 1.3f);
                g->add_component<CoinCollecter>();
                break;
            }
            case TrackItemKind::Nitro: {
                GameObject* g = a.create_object("Nitro " + std::to_string(++cans), items);
                place(*g, it.pose);
                GameObject* can = a.create_object("Can", g);
                add_mesh(*can, mesh_builder::cylinder(0.35f, 1.1f, 14), mats.nitro, false);
                GameObject* cap = a.create_object("Cap", can);
                // Half the can (0.55) plus half the cap (0.1) rests the cap exactly on the can's
                // top.
                cap->local_position = {0, 0.65f, 0};
                add_mesh(*cap, mesh_builder::cylinder(0.18f, 0.2f, 10), mats.coin, false);
                trigger_sphere(*g, 1.4f);
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                auto* p = g->add_component<Pickup>();
                p->pickupType = PickupType::Nitro;
                p->pickupValue = 30.0f;
                p->impactFx = "whoosh.wav";
                break;
            }
            case TrackItemKind::Boost: {
                GameObject* g = a.create_object("Boost " + std::to_string(++pads), items);
                place(*g, it.pose);
                GameObject* plate = a.create_object("Plate", g);
                Mesh arrows;
                // The wedges sit at -1.2, 0 and 1.2 along the pad's heading; each is 0.8 long,
                // which leaves gaps of 0.4. Merging them lets the plate use one mesh.
                for (int k = 0; k < 3; ++k)
                    arrows.append(mesh_builder::wedge({2.6f, 0.06f, 0.8f}),
                                  glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -1.2f + 1.2f * static_cast<float>(k)}));
                add_mesh(*plate, std::move(arrows), mats.boost, false);
                auto* pad = g->add_component<BoxCollider>();
                pad->size = {4.0f, 2.0f, 3.5f};
                // Half the box's height, so the trigger rises from the pad's origin to 2 m above
                // it instead of being half buried.
                pad->center = {0, 1.0f, 0};
                pad->is_trigger = true;
                pad->rebuild();
                auto* src = g->add_component<AudioSource>();
                src->playOnAwake = false;
                src->clip = "whoosh.wav";
                g->add_component<NitroTriggerer>()->forceAmount = 12.0f;
                break;
            }
            default: break;  // the map has no stars or checkpoints
        }
    }
    // fill_level_data() finds this object by its name, so the two strings must stay the same.
    place(*child(a, self, "SpawnPoint"), build_.spawn);
}

void FreeRoamLevel::fill_level_data(Level_Data& entry) const {
    if (!built_) return;
    GameObject& self = game_object();
    entry.LevelObject = Handle<GameObject>(&self);
    if (GameObject* sp = self.find_child("SpawnPoint")) entry.playerSpawnPoint = Handle<GameObject>(sp);
    Objectives_Info ride;
    ride.Instruction = build_.instruction;
    // Replaces the entry's whole objective list, so objectives set there earlier do not survive.
    entry.Objectives = {ride};
    entry.GiveReward = false;
    entry.coinsReward = 0;
}

}  // namespace sy
