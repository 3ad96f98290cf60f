/*
 * Drives one car according to its ID: 0 heads along the exit path to the gate, a positive ID
 * follows its target, and a negative ID drives the route out. When the front car is near the gate
 * while the manager's isTapped is set, it takes ID -1 and calls CarExit, which lowers the other
 * IDs so that the next car becomes the front. The trigger callbacks set brake, which halts all
 * three kinds of movement.
 */
#include "clearlot/lot_vehicle.hpp"

#include "clearlot/clear_lot_level.hpp"
#include "clearlot/lot_manager.hpp"
#include "clearlot/lot_motion.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void LotVehicle::describe(Describe<LotVehicle>& d) {
    d.field("target", &LotVehicle::target)
        .field("particles", &LotVehicle::particles)
        .field("speed", &LotVehicle::speed)
        .field("distance", &LotVehicle::distance)
        .field("ID", &LotVehicle::ID);
}

void LotVehicle::start() { start_routine(SetUp()); }

// The wait gives LotManager::start time to fill the routes. lotManager is set last because update
// does nothing until it is there.
Routine LotVehicle::SetUp() {
    co_await wait_seconds(0.1f);
    LotManager* manager = LotManager::instance();
    if (!manager) co_return;
    renderer = Handle<MeshRenderer>(game_object().get_component_in_children<MeshRenderer>(true));
    wayPoints = manager->lotVehicleWaypoints;
    const int level = manager->currentLevel;
    if (level >= 0 && level < static_cast<int>(manager->levels.size()))
        if (ClearLotLevel* l = manager->levels[static_cast<size_t>(level)].get()) exitPath = l->exitPath;
    lotManager = Handle<LotManager>(manager);
}

// Runs for followers too, so a car that becomes the front goes on from the points it has already
// passed instead of turning back to the first. One call passes at most one point, and a missing
// point counts as reached.
void LotVehicle::advance_exit_point() {
    if (exit_path_finished()) return;
    GameObject* p = exitPath[static_cast<size_t>(currentExitPathWP)].get();
    if (!p || lot::flat_distance(game_object().position(), p->position()) < 1.0f) ++currentExitPathWP;
}

void LotVehicle::update() {
    LotManager* manager = lotManager.get();
    if (!manager) return;
    advance_exit_point();
    if (brake || isCrashed) return;
    if (ID == 0) MoveToExitGate();
    else if (ID > 0) FollowCar();

    if (ID == 0 && !exitPath.empty()) {
        GameObject* gate = exitPath.back().get();
        if (gate && lot::flat_distance(game_object().position(), gate->position()) < distance * 0.5f && manager->isTapped &&
            !manager->isLevelFailed && !manager->lotCars.empty()) {
            // Must be -1 before CarExit, which finds the cars that followed this one by that
            // number. The same update then goes on to MoveCarOnTrack.
            ID = -1;
            if (GameObject* fx = particles.get()) fx->set_active(true);
            start_routine(MarkExited());
            manager->CarExit();
        }
    }
    if (ID < 0) MoveCarOnTrack();
}

Routine LotVehicle::MarkExited() {
    co_await wait_seconds(0.5f);
    isExited = true;
}

void LotVehicle::MoveToExitGate() {
    advance_exit_point();
    if (exit_path_finished()) return;  // waiting at the gate
    GameObject* p = exitPath[static_cast<size_t>(currentExitPathWP)].get();
    if (!p) return;
    GameObject& me = game_object();
    const glm::vec3 pos = me.position();
    glm::vec3 point = p->position();
    point.y = pos.y;
    // Stopping 0.5 short still lies inside the radius of 1 that advance_exit_point tests, so the
    // next point gets its turn.
    me.set_position(lot::move_towards(pos, lot::short_of(pos, point, 0.5f), speed * app().time().delta_time));
    me.set_rotation(lot::look_rotation(point - pos, me.rotation()));
}

void LotVehicle::FollowCar() {
    GameObject* t = target.get();
    if (!t) return;
    GameObject& me = game_object();
    const glm::vec3 pos = me.position();
    glm::vec3 goal = t->position();
    goal.y = pos.y;
    const float dt = app().time().delta_time;
    // The goal lies at the set distance from the target on this car's side, so a car that is too
    // close backs off: with distance 4 and a gap of 3 it heads 1 unit away.
    me.set_position(lot::move_towards(pos, lot::short_of(pos, goal, distance), speed * dt));
    me.set_rotation(lot::nlerp(me.rotation(), lot::look_rotation(goal - pos, me.rotation()), 10.0f * dt));
}

void LotVehicle::MoveCarOnTrack() {
    if (current >= static_cast<int>(wayPoints.size())) {
        game_object().set_active(false);
        return;
    }
    GameObject* p = wayPoints[static_cast<size_t>(current)].get();
    GameObject& me = game_object();
    const glm::vec3 pos = me.position();
    // A missing point is skipped like a reached one; the car stands still for that frame.
    if (!p || lot::flat_distance(pos, p->position()) < 0.15f) {
        ++current;
        if (current >= static_cast<int>(wayPoints.size())) me.set_active(false);
        return;
    }
    glm::vec3 point = p->position();
    point.y = pos.y;
    const float dt = app().time().delta_time;
    me.set_position(lot::move_towards(pos, point, speed * dt));
    // The turn gets quicker with speed: speed 5 and a frame of 0.02 s give a weight of 0.2.
    me.set_rotation(lot::nlerp(me.rotation(), lot::look_rotation(point - pos, me.rotation()), 2.0f * speed * dt));
}

void LotVehicle::ChangeMat(const std::shared_ptr<Material>& mat) {
    if (MeshRenderer* r = renderer.get(); r && mat) r->set_material(mat);
}

// The tag is read from the collider's own object, while the LotVehicle may sit on a parent.
LotVehicle* LotVehicle::car_of(Collider3D& c) {
    if (!c.game_object().compare_tag("Car")) return nullptr;
    return c.game_object().get_component_in_parent<LotVehicle>();
}

// Of two touching queue cars only the one with the higher ID brakes: 2 waits for 1, so the pair
// cannot block each other.
void LotVehicle::on_trigger_enter(Collider3D& other) {
    LotVehicle* car = car_of(other);
    if (car && car != this && car->ID >= 0 && car->ID < ID) brake = true;
}

void LotVehicle::on_trigger_stay(Collider3D& other) {
    LotVehicle* car = car_of(other);
    if (car && car != this && car->ID < ID) brake = true;
}

// Clears the brake even while another car still overlaps; on_trigger_stay sets it again if that
// car has a lower ID.
void LotVehicle::on_trigger_exit(Collider3D& other) {
    if (car_of(other)) brake = false;
}

}  // namespace sy
