/*
 * Drives a traffic car along the road held by the LotManager and hands it to the physics when it
 * hits a queue car. The nearest waypoint is picked in start, or in update if the manager turns up
 * later; update then moves the transform directly from point to point. A hit on a queue car that
 * has not exited sets isCrashed, which ends the driving in update, flags the level as failed at
 * once and calls the manager's LevelFail a second later.
 */
#include "clearlot/vehicle.hpp"

#include <algorithm>

#include "clearlot/lot_manager.hpp"
#include "clearlot/lot_motion.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void Vehicle::describe(Describe<Vehicle>& d) {
    // The delayed invoke in on_collision_enter uses the name "LevelFail", so the two strings must
    // stay the same.
    d.field("speed", &Vehicle::speed).field("WPradius", &Vehicle::WPradius).op("LevelFail", &Vehicle::LevelFail);
}

void Vehicle::start() {
    lotManager = Handle<LotManager>(LotManager::instance());
    rb = Handle<Rigidbody>(game_object().get_component<Rigidbody>());
    if (lotManager) pick_nearest_waypoint();
}

// Needs a valid lotManager. Empty handles are skipped, yet each entry keeps its index in the road
// list. The stable sort gives a tie to the earlier point: distances 7, 3, 3 make current 1.
void Vehicle::pick_nearest_waypoint() {
    started_on_road_ = true;
    distanceList.clear();
    const auto& road = lotManager->vehicleWaypoints;
    const glm::vec3 pos = game_object().position();
    for (size_t i = 0; i < road.size(); ++i)
        if (GameObject* w = road[i].get()) distanceList.push_back({static_cast<int>(i), glm::length(w->position() - pos)});
    std::stable_sort(distanceList.begin(), distanceList.end(),
                     [](const DistanceHolder& a, const DistanceHolder& b) { return a.distance < b.distance; });
    current = distanceList.empty() ? 0 : distanceList.front().wayPointIndex;
}

void Vehicle::update() {
    if (isCrashed) return;
    LotManager* manager = lotManager.get();
    if (!manager) {
        lotManager = Handle<LotManager>(LotManager::instance());
        return;
    }
    if (!started_on_road_) pick_nearest_waypoint();
    const auto& road = manager->vehicleWaypoints;
    if (road.empty()) return;
    // current is a public field, so an index outside the list is brought back to 0 before it is
    // used.
    if (current < 0 || current >= static_cast<int>(road.size())) current = 0;
    GameObject& me = game_object();
    GameObject* w = road[static_cast<size_t>(current)].get();
    if (!w) return;
    if (glm::length(w->position() - me.position()) < WPradius) {
        ++current;
        if (current >= static_cast<int>(road.size())) {
            current = 0;
            // On an open road the car jumps to the first point. Its distance there is 0 on the
            // next frame, so it goes on to point 1.
            if (!manager->loopInTrack)
                if (GameObject* first = road.front().get()) me.set_position(first->position());
        }
        w = road[static_cast<size_t>(current)].get();
        if (!w) return;
    }
    const float dt = app().time().delta_time;
    const glm::vec3 pos = me.position();
    const glm::vec3 goal = w->position();
    // Both steps scale with speed: at speed 5 and a 0.02 s frame the turn weight is 0.3 and the
    // car moves at most 0.1 units.
    me.set_rotation(lot::nlerp(me.rotation(), lot::look_rotation(goal - pos, me.rotation()), speed * 3.0f * dt));
    me.set_position(lot::move_towards(pos, goal, speed * dt));
}

void Vehicle::on_collision_enter(const Collision3D& collision) {
    Collider3D* other = collision.collider;
    if (!other || !other->game_object().compare_tag("Car")) return;
    // The collider may sit on a child object, so the queue car is searched for up the parents.
    LotVehicle* car = other->game_object().get_component_in_parent<LotVehicle>();
    if (!car || car->isExited) return;
    LotManager* manager = lotManager.get();
    isCrashed = true;
    if (manager) manager->isLevelFailed = true;
    if (manager)
        if (AudioSource* sfx = manager->sfxAudioSource.get(); sfx && !manager->crashClip.empty()) sfx->play_one_shot(manager->crashClip);
    if (manager && !manager->collissionParticle.empty()) {
        // Without contact points the effect is turned to straight up.
        const glm::vec3 normal = collision.contacts.empty() ? glm::vec3(0, 1, 0) : collision.contacts.front().normal;
        const glm::quat rot = lot::look_rotation(normal, glm::quat(1, 0, 0, 0));
        if (GameObject* fx = app().instantiate_prefab(manager->collissionParticle)) {
            fx->set_position(other->game_object().position());
            fx->set_rotation(rot);
            app().destroy(fx, 3.0f);
        }
    }
    car->isCrashed = true;
    // Both cars are thrown about by the physics from here on.
    Physics3D& physics = app().system<Physics3D>();
    Rigidbody* bodies[2] = {car->game_object().get_component_in_parent<Rigidbody>(), rb.get()};
    // Same order as bodies: 2 for the queue car, 3 for this one.
    const float lift[2] = {2.0f, 3.0f};
    for (int i = 0; i < 2; ++i) {
        Rigidbody* b = bodies[i];
        if (!b) continue;
        // A kinematic body does not react to impulses, so this must come before them.
        b->set_kinematic(false);
        physics.ensure_built(*b);
        b->add_torque({0.0f, 2.0f, 0.0f}, ForceMode::Impulse);
        b->add_force({0.0f, lift[i], 0.0f}, ForceMode::Impulse);
    }
    invoke("LevelFail", 1.0f);
}

void Vehicle::LevelFail() {
    if (LotManager* manager = lotManager.get()) manager->LevelFail();
}

}  // namespace sy
