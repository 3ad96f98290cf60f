/*
 * Carries one vehicle from its parking place to the exit. EnableFunction places the two exit
 * points and times the routes; update then drives the rigidbody while a direction flag is set and
 * the exit ahead is free. Crossing the lot's edge sets isWaiting, and reaching the road sets
 * boundaryFlag and hands the vehicle from physics to tweens, which RouteStep chains from waypoint
 * to waypoint until it destroys the object. Before that, a collision with an obstacle or vehicle
 * pushes it back and stops it, and one with a walker leads to the fail check, which ResetPos can
 * undo. Sound sources and their counters are shared by the vehicles through SwipeManager.
 */
#include "parkingjam/movement_script.hpp"

#include <random>

#include <glm/geometric.hpp>

#include "core/save_data.hpp"
#include "parkingjam/character_info.hpp"
#include "parkingjam/hurdle.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "parkingjam/snapshot_camera.hpp"
#include "parkingjam/stay_script.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "parkingjam/tutorial.hpp"
#include "parkingjam/waypoints.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

namespace {
// An index past the end and an empty handle both give null, so callers need only one test for a
// list that is short or has lost an object.
GameObject* at(const std::vector<Handle<GameObject>>& v, size_t i) { return i < v.size() ? v[i].get() : nullptr; }

// The object is activated before Play, and is activated even when it has no particle system.
void play_effect(GameObject* fx) {
    if (!fx) return;
    fx->set_active(true);
    if (auto* ps = fx->get_component<ParticleSystem>()) ps->Play();
}

Animator* animator_of(GameObject& g) {
    if (auto* a = g.get_component<Animator>()) return a;
    return g.get_component_in_children<Animator>(true);
}
}  // namespace

void MovementScript::describe(Describe<MovementScript>& d) {
    d.field("isCarOutVehicle", &MovementScript::isCarOutVehicle)
        .field("prefabIndex", &MovementScript::prefabIndex)
        .field("speed", &MovementScript::speed)
        .field("reverseDistance", &MovementScript::reverseDistance)
        .field("frontExplosionEffectDist", &MovementScript::frontExplosionEffectDist)
        .field("backExplosionEffectDist", &MovementScript::backExplosionEffectDist)
        .field("forwardAlongPositiveX", &MovementScript::forwardAlongPositiveX)
        .field("forwardAlongNegativeX", &MovementScript::forwardAlongNegativeX)
        .field("forwardAlongPositiveZ", &MovementScript::forwardAlongPositiveZ)
        .field("forwardAlongNegativeZ", &MovementScript::forwardAlongNegativeZ)
        .field("MoveForward", &MovementScript::MoveForward)
        .field("MoveBackward", &MovementScript::MoveBackward)
        .field("startMoving", &MovementScript::startMoving)
        .field("pointsObj", &MovementScript::pointsObj)
        .field("arm", &MovementScript::arm)
        .field("explosionEffect", &MovementScript::explosionEffect)
        .field("tyresTrail", &MovementScript::tyresTrail)
        .field("bodyParent", &MovementScript::bodyParent)
        .field("waypointsArr", &MovementScript::waypointsArr)
        .field("points", &MovementScript::points)
        .field("parkingWalls", &MovementScript::parkingWalls)
        .field("indexArr", &MovementScript::indexArr)
        .field("angryEmojies", &MovementScript::angryEmojies)
        .field("happyEmojies", &MovementScript::happyEmojies)
        .field("FrontBackpointDistance", &MovementScript::FrontBackpointDistance)
        .field("BackPointReverseDistance", &MovementScript::BackPointReverseDistance)
        .field("VehicleMoveSpeed", &MovementScript::VehicleMoveSpeed)
        .field("VehicleMoveTime", &MovementScript::VehicleMoveTime)
        .field("rb", &MovementScript::rb)
        .op("EnableFunction", &MovementScript::EnableFunction)
        .op("ResetPos", &MovementScript::ResetPos)
        .op("ReversingAfterCollision", &MovementScript::ReversingAfterCollision)
        .op("myMoveToPathForward", &MovementScript::myMoveToPathForward)
        .op("myMoveToPathBackward", &MovementScript::myMoveToPathBackward);
}

// Looks the manager up again whenever the handle is empty. The result can still be null, so
// callers test it before use.
SwipeManager* MovementScript::controller() {
    if (!_swipeManager) _swipeManager = SwipeManager::instance();
    return _swipeManager.get();
}

// The first child of each exit point carries the sensor that tells whether the road there is
// taken: point0 for leaving forwards, point1 for leaving backwards. If one is missing its pointer
// stays null, and update then never starts the vehicle in that direction.
void MovementScript::on_enable() {
    if (GameObject* p = at(points, 0))
        if (GameObject* s = p->child(0)) point0 = s->get_component<StayScript>();
    if (GameObject* p = at(points, 1))
        if (GameObject* s = p->child(0)) point1 = s->get_component<StayScript>();
    // The rest of the setup runs a moment later. Until it ends by setting isVehicleReady, update
    // and the trigger and collision handlers return at once.
    invoke("EnableFunction", 0.01f);
}

// Scales the field in place, so running it twice would multiply twice. update multiplies by the
// fixed time step again: with a step of 0.02 s, a field value of 10 drives at 10 * 55 * 0.02 = 11
// units per second.
void MovementScript::start() { speed *= 55.0f; }

void MovementScript::SetLayer(const char* name) { game_object().layer = app().layer(name); }

// Leaves a single degree of freedom, the vehicle's own axis, so a bump can neither turn it nor
// push it sideways. Code here that changes the constraints also sets `dirty`.
void MovementScript::ApplyAxisConstraints() {
    Rigidbody* body = rb.get();
    if (!body) return;
    using namespace freeze;
    const int rot = RotationX | RotationY | RotationZ;
    body->constraints = along_x() ? rot | PositionY | PositionZ : rot | PositionX | PositionY;
    body->dirty = true;
}

void MovementScript::EnableFunction() {
    controller();
    _saveData = &SaveData::Instance();
    if (!_parkingJamLevel) _parkingJamLevel = ParkingJamLevel::instance();
    if (!rb) rb = game_object().get_component<Rigidbody>();
    if (GameObject* p = pointsObj.get()) {
        // Detaches the holder and clears its pose, so the exit points no longer travel or turn
        // with the vehicle that drives towards them.
        p->set_parent(nullptr, true);
        p->set_position(glm::vec3(0.0f));
        p->set_rotation(glm::quat(1, 0, 0, 0));
        // The sensors were part of the vehicle's body until now; from here on they stand on their own.
        for (Collider3D* c : p->get_components_in_children<Collider3D>(true)) c->rebuild();
    }
    if (GameObject* b = bodyParent.get())
        if (GameObject* c = b->child(0)) c->set_active(true);
    if (GameObject* t = tyresTrail.get())
        if (GameObject* c = t->child(0)) c->set_active(true);
    // The body stays kinematic, and so unmoved by contacts, until update starts the drive.
    if (Rigidbody* body = rb.get()) body->set_kinematic(true);
    ApplyAxisConstraints();

    // Exit points and route timings; without the lot's walls and road the vehicle can still be swiped
    // but has nowhere to go.
    GameObject* w[4] = {at(parkingWalls, 0), at(parkingWalls, 1), at(parkingWalls, 2), at(parkingWalls, 3)};
    GameObject* wp[4] = {at(waypointsArr, 0), at(waypointsArr, 1), at(waypointsArr, 2), at(waypointsArr, 3)};
    GameObject* p0 = at(points, 0);
    GameObject* p1 = at(points, 1);
    // All eight objects are needed. The walls come in the order +Z, -Z, -X, +X, the same order
    // that BeyondRoad relies on.
    const bool lot_known = w[0] && w[1] && w[2] && w[3] && wp[0] && wp[1] && wp[2] && wp[3];
    if (lot_known && p0 && p1) {
        const glm::vec3 me = game_object().local_position;
        const float F = FrontBackpointDistance, B = BackPointReverseDistance;
        glm::vec3 wall[4];
        for (int i = 0; i < 4; ++i) wall[i] = w[i]->local_position;
        auto place = [](GameObject* p, glm::vec3 pos, float yaw) {
            p->local_position = pos;
            p->set_local_euler_angles({0.0f, yaw, 0.0f});
        };
        // RouteStep is given only the first index and counts up to 3 by itself, so each route must
        // be consecutive and end at 3. These lists decide the starting waypoint and the number of
        // timed legs.
        std::vector<int> front, back;
        if (forwardAlongPositiveZ) {
            // Exit points lie F beyond the wall they face. With wall 0 at z = 10, F = 2 and the
            // vehicle at x = 3, the front point lands at x = 3, z = 12. The rear point is also
            // shifted sideways by B, and each yaw is the heading ReachRoad turns the vehicle to.
            place(p0, {me.x, wall[0].y, wall[0].z + F}, 90.0f);
            place(p1, {me.x + B, wall[1].y, wall[1].z - F}, -90.0f);
            front = {0, 1, 2, 3};
            back = {2, 3};
        } else if (forwardAlongNegativeZ) {
            place(p0, {me.x, wall[1].y, wall[1].z - F}, -90.0f);
            place(p1, {me.x - B, wall[0].y, wall[0].z + F}, 90.0f);
            front = {2, 3};
            back = {0, 1, 2, 3};
        } else if (forwardAlongPositiveX) {
            place(p0, {wall[3].x + F, wall[3].y, me.z}, 180.0f);
            place(p1, {wall[2].x - F, wall[2].y, me.z - B}, 0.0f);
            front = {1, 2, 3};
            back = {3};
        } else if (forwardAlongNegativeX) {
            place(p0, {wall[2].x - F, wall[2].y, me.z}, 0.0f);
            place(p1, {wall[3].x + F, wall[3].y, me.z + B}, 180.0f);
            front = {3};
            back = {1, 2, 3};
        }
        // Gives one duration per leg, measured from the exit point to the first waypoint and then
        // from waypoint to waypoint. A leg of 20 units with VehicleMoveSpeed 10 and
        // VehicleMoveTime 0.5 takes 20 / 10 * 0.5 = 1 second.
        auto timing = [&](GameObject* start, const std::vector<int>& route) {
            std::vector<float> t;
            glm::vec3 from = start->local_position;
            for (int i : route) {
                const glm::vec3 to = wp[i]->local_position;
                t.push_back(glm::distance(from, to) / VehicleMoveSpeed * VehicleMoveTime);
                from = to;
            }
            return t;
        };
        // The branches above fill both routes together, so testing one is enough. A vehicle with
        // no facing flag set keeps its old indices and times.
        if (!front.empty()) {
            indexArr = {front.front(), back.front()};
            time1 = timing(p0, front);
            time2 = timing(p1, back);
        }
    }
    // Set last, and also when the lot is unknown, since the handlers must not run on a
    // half-prepared vehicle.
    isVehicleReady = true;
}

void MovementScript::update() {
    if (!isVehicleReady) return;
    Rigidbody* body = rb.get();
    if (startMoving && body) {
        // The layer is changed once per drive. A collision clears the flag, so the next start sets
        // the layer again.
        if (!movingVehicleLayerTag) {
            SetLayer("movingVehicle");
            movingVehicleLayerTag = true;
        }
        body->set_kinematic(false);
        // The velocity is written anew on each update, so contacts and friction do not slow the
        // vehicle while it drives.
        const glm::vec3 v = game_object().forward() * speed * app().time().fixed_delta_time;
        if (MoveForward) body->set_velocity(v);
        else if (MoveBackward) body->set_velocity(-v);
    }
    // Holds the start until the exit sensor on the chosen side is free, then latches. CrossLotEdge
    // opens the latch again to make a vehicle wait at the edge. The drive block stands above this
    // one, so the velocity is first set on the next update.
    if (!stayBool) {
        const bool front_clear = point0 && !point0->stayFlag;
        const bool back_clear = point1 && !point1->stayFlag;
        if ((MoveForward && front_clear) || (MoveBackward && back_clear)) {
            startMoving = true;
            if (body) body->set_kinematic(false);
            stayBool = true;
        }
    }
    // Catches a vehicle that has crossed the edge and passed the road without a "boundaries"
    // trigger. boundaryFlag keeps ReachRoad from running a second time.
    if (isWaiting && !boundaryFlag && startMoving && BeyondRoad()) ReachRoad();
}

// Compares with the same distance beyond the walls at which the exit points lie: with wall 0 at z
// = 10 and a distance of 2, it turns true above z = 12. If a wall is missing there is nothing to
// measure, and the answer is false.
bool MovementScript::BeyondRoad() const {
    GameObject* w[4] = {at(parkingWalls, 0), at(parkingWalls, 1), at(parkingWalls, 2), at(parkingWalls, 3)};
    if (!w[0] || !w[1] || !w[2] || !w[3]) return false;
    const glm::vec3 p = game_object().local_position;
    const float reach = FrontBackpointDistance;
    return p.z > w[0]->local_position.z + reach || p.z < w[1]->local_position.z - reach ||
           p.x < w[2]->local_position.x - reach || p.x > w[3]->local_position.x + reach;
}

// Keeps MoveForward and MoveBackward, because the push back in on_collision_stay still needs the
// direction after the vehicle has stopped.
void MovementScript::Stop() {
    startMoving = false;
    if (Rigidbody* body = rb.get()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_kinematic(true);
    }
}

// Picks among the first `count` effects at most: of 6 effects with a count of 4, the last two are
// never chosen. The count must be at least 1, or the range would end below 0. One generator with a
// fixed seed serves all vehicles on a thread.
void MovementScript::PlayRandom(const std::vector<Handle<GameObject>>& effects, int count) {
    if (effects.empty()) return;
    const int n = std::min<int>(count, static_cast<int>(effects.size()));
    std::uniform_int_distribution<int> pick(0, n - 1);
    static thread_local std::mt19937 rng(7);
    play_effect(effects[static_cast<size_t>(pick(rng))].get());
}

// Hands out the sources in turn, so short sounds can overlap. The counter holds the last index
// plus one: with 3 sources and a counter of 3 it wraps to 0, becomes 1, and source 0 is returned.
AudioSource* MovementScript::AvailableAudioSrc() {
    SwipeManager* sm = controller();
    if (!sm || sm->audioSrcArr.empty()) return nullptr;
    if (sm->oneShotClipCounter >= static_cast<int>(sm->audioSrcArr.size())) sm->oneShotClipCounter = 0;
    ++sm->oneShotClipCounter;
    return sm->audioSrcArr[static_cast<size_t>(sm->oneShotClipCounter - 1)].get();
}

// Takes turns in the same way, but remembers the index in this vehicle so that RouteStep can stop
// the engine it started.
AudioSource* MovementScript::AvailableEngineSrc() {
    SwipeManager* sm = controller();
    if (!sm || sm->engineSrcArr.empty()) return nullptr;
    if (sm->engineSoundCounter >= static_cast<int>(sm->engineSrcArr.size())) sm->engineSoundCounter = 0;
    ++sm->engineSoundCounter;
    EngineAudioSrcIndex = sm->engineSoundCounter - 1;
    return sm->engineSrcArr[static_cast<size_t>(EngineAudioSrcIndex)].get();
}

void MovementScript::on_trigger_enter(Collider3D& other) {
    if (!isVehicleReady) return;
    GameObject& o = other.game_object();
    GameObject& self = game_object();
    // HitGranny takes the "Draggable" tag away, so a vehicle that has hit a walker passes neither
    // this test nor the next until ResetPos gives the tag back.
    if (o.compare_tag("parkingTag")) {
        if (self.compare_tag("Draggable") && !hasHitTheGranny && !isWaiting) CrossLotEdge();
    } else if (o.compare_tag("boundaries")) {
        if (self.compare_tag("Draggable") && !hasHitTheGranny && !boundaryFlag) ReachRoad();
    } else if (o.compare_tag("parking")) {
        // Forwarded so that the barrier starts to rise on first contact and not only with the next
        // stay event.
        on_trigger_stay(other);
    } else if (o.compare_tag("parking_arm")) {
        if (parkedOut) return;
        // A vehicle counts once, however often it touches the arm again. The level's numbers are
        // raised before the counter display and the completion check read them.
        parkedOut = true;
        SwipeManager* sm = controller();
        if (sm && !sm->parkSound.empty())
            if (AudioSource* a = AvailableAudioSrc()) a->play_one_shot(sm->parkSound);
        PlayRandom(happyEmojies, 4);
        if (!_parkingJamLevel) _parkingJamLevel = ParkingJamLevel::instance();
        if (ParkingJamLevel* lvl = _parkingJamLevel.get()) {
            lvl->vehiclesParked += 1;
            if (isCarOutVehicle) lvl->carOutVehicleParked = true;
            lvl->UpdateCounter();
            lvl->CheckCompletionStatus();
        }
    }
}

void MovementScript::on_trigger_stay(Collider3D& other) {
    if (!isVehicleReady || !other.game_object().compare_tag("parking")) return;
    if (Animator* a = animator_of(other.game_object())) {
        // Both bools are written each time, so the animator is left with exactly one of them set.
        a->set_bool("up", true);
        a->set_bool("down", false);
    }
}

void MovementScript::on_trigger_exit(Collider3D& other) {
    if (!isVehicleReady || !other.game_object().compare_tag("parking")) return;
    if (Animator* a = animator_of(other.game_object())) {
        // Lowers the barrier even if another vehicle is still inside; that one raises it again
        // with its next stay event.
        a->set_bool("down", true);
        a->set_bool("up", false);
    }
}

// From here on isWaiting is set, and collisions with obstacles or vehicles no longer stop the
// vehicle.
void MovementScript::CrossLotEdge() {
    if (isCarOutVehicle)
        if (SwipeManager* sm = controller()) sm->swipingEnabled = false;
    isWaiting = true;
    SetLayer("ignoreVehicle");
    // The road may have filled since the start, so the sensor is read again at the edge. If it is
    // taken the vehicle halts, and clearing stayBool lets update start it again once the road is
    // free; the direction flags are kept for that.
    const bool front_taken = point0 && point0->stayFlag;
    const bool back_taken = point1 && point1->stayFlag;
    if ((MoveForward && front_taken) || (MoveBackward && back_taken)) {
        Stop();
        PlayRandom(angryEmojies, 4);
        stayBool = false;
    }
}

void MovementScript::ReachRoad() {
    // Set before anything else because both callers test it. HitVehicle also reads it on the other
    // vehicle and then ignores the contact.
    boundaryFlag = true;
    SwipeManager* sm = controller();
    if (sm && !sm->skidSound.empty())
        if (AudioSource* a = AvailableAudioSrc()) a->play_one_shot(sm->skidSound);
    if (AudioSource* e = AvailableEngineSrc()) e->play();
    if (GameObject* t = tyresTrail.get()) t->set_active(true);
    // The tweens below move the object directly, so the body is made kinematic first. With the
    // direction flags cleared as well, update cannot start it again and pushes back have no
    // effect.
    Stop();
    MoveForward = false;
    MoveBackward = false;

    GameObject* p0 = at(points, 0);
    GameObject* p1 = at(points, 1);
    if (!p0 || !p1) return;
    const glm::vec3 me = game_object().position();
    // The side is chosen by the nearer exit point, as the direction flags are already cleared; an
    // exact tie goes to the rear route.
    const bool front = glm::distance(me, p0->position()) < glm::distance(me, p1->position());
    waypointIndex = front ? indexArr[0] : indexArr[1];
    timeIndex = 0;
    GameObject* exit = front ? p0 : p1;
    Tweens& tw = app().system<Tweens>();
    // Keeps the vehicle's own height, since the exit point took its height from the wall.
    const glm::vec3 target(exit->position().x, me.y, exit->position().z);
    tw.move(game_object(), target, 0.25f).set_ease(Ease::Linear);
    // The callback holds a handle and not a plain pointer, so it does nothing if the vehicle is
    // gone when the tween ends. Move and turn last equally long, and the end of the turn starts
    // the route.
    Handle<MovementScript> self(this);
    tw.local_rotate(game_object(), {0.0f, exit->local_euler_angles().y, 0.0f}, 0.25f)
        .set_ease(Ease::Linear)
        .on_complete([self, front] {
            if (MovementScript* m = self.get()) {
                if (front) m->myMoveToPathForward();
                else m->myMoveToPathBackward();
            }
        });
    if (Tutorial* t = Tutorial::instance()) t->CarExit(game_object());
}

void MovementScript::myMoveToPathForward() { RouteStep(time1, true); }
void MovementScript::myMoveToPathBackward() { RouteStep(time2, false); }

// One leg per call; the end of its move calls back in for the next. A route starting at index 1
// visits waypoints 1, 2 and 3 and ends on the call with index 4. The bool only selects which of
// the two wrappers, and so which list of times, comes next.
void MovementScript::RouteStep(const std::vector<float>& times, bool forward_route) {
    if (waypointIndex >= static_cast<int>(waypointsArr.size()) || waypointIndex >= 4) {
        if (Rigidbody* body = rb.get()) {
            body->constraints = freeze::PositionX | freeze::PositionY | freeze::PositionZ | freeze::RotationX |
                                freeze::RotationY | freeze::RotationZ;
            body->dirty = true;
        }
        SwipeManager* sm = controller();
        // The source belongs to the manager and would play on after the vehicle is gone, so it is
        // stopped before the destroy.
        if (sm && EngineAudioSrcIndex >= 0 && EngineAudioSrcIndex < static_cast<int>(sm->engineSrcArr.size()))
            if (AudioSource* e = sm->engineSrcArr[static_cast<size_t>(EngineAudioSrcIndex)].get(); e && e->is_playing()) e->stop();
        app().destroy(&game_object());
        return;
    }
    GameObject* wp = at(waypointsArr, static_cast<size_t>(waypointIndex));
    // Times are counted from 0 while waypoints start at the route's first index, hence the two
    // counters. A leg without a stored time takes half a second.
    const float duration = timeIndex < static_cast<int>(times.size()) ? times[static_cast<size_t>(timeIndex)] : 0.5f;
    ++waypointIndex;
    ++timeIndex;
    if (!wp) return;
    Tweens& tw = app().system<Tweens>();
    Handle<MovementScript> self(this);
    tw.move(game_object(), wp->position(), duration).set_ease(Ease::Linear).on_complete([self, forward_route] {
        if (MovementScript* m = self.get()) {
            if (forward_route) m->myMoveToPathForward();
            else m->myMoveToPathBackward();
        }
    });
    // The turn takes 0.1 s at the start of the leg, whatever the length of the move.
    tw.local_rotate(game_object(), wp->euler_angles(), 0.1f).set_ease(Ease::Linear);
}

void MovementScript::on_collision_enter(const Collision3D& c) {
    if (!isVehicleReady || !c.game_object) return;
    GameObject& o = *c.game_object;
    GameObject& self = game_object();
    if (o.compare_tag("granny")) {
        // Only a parked or driving layer counts. A vehicle that crossed the edge was moved to
        // "ignoreVehicle", so touching a walker there has no effect. The return also skips Stop,
        // since HitGranny handles the body itself.
        const int layer = self.layer;
        if (self.compare_tag("Draggable") && (layer == app().layer("vehicles") || layer == app().layer("movingVehicle")))
            HitGranny(WalkerOf(o));
        return;
    }
    const bool hurdle = o.compare_tag("Hurdle");
    const bool vehicle = o.compare_tag("Draggable");
    if (!hurdle && !vehicle) return;
    movingVehicleLayerTag = false;
    SetLayer("vehicles");
    // Both reactions come before Stop, which clears startMoving. That flag makes only the driving
    // vehicle react to a crash; the one standing still gets the same event but skips HitVehicle.
    if (hurdle && !boundaryFlag) HitHurdle(o);
    if (vehicle && startMoving) HitVehicle(o);
    if (!isWaiting) Stop();
}

void MovementScript::on_collision_stay(const Collision3D& c) {
    if (!isVehicleReady || !c.game_object) return;
    // Repeats the push back for as long as the two vehicles touch, one reverseDistance per event.
    if (c.game_object->compare_tag("Draggable") && !isWaiting) ReversingAfterCollision();
}

// The position is local to the vehicle, so +z is its nose and -z its tail. With no direction set,
// the effect plays where it last was.
void MovementScript::PlayCrashEffect() {
    GameObject* fx = explosionEffect.get();
    if (!fx) return;
    if (MoveForward) fx->local_position = {0.0f, -0.95f, frontExplosionEffectDist};
    else if (MoveBackward) fx->local_position = {0.0f, -0.95f, -backExplosionEffectDist};
    play_effect(fx);
}

void MovementScript::HitHurdle(GameObject& o) {
    PlayRandom(angryEmojies, 4);
    SwipeManager* sm = controller();
    if (sm && !sm->hitSound.empty())
        if (AudioSource* a = AvailableAudioSrc()) a->play_one_shot(sm->hitSound);
    PlayCrashEffect();
    // Used when the obstacle has no Hurdle, or when either side faces none of the four directions.
    std::string trigger = "right";
    if (Hurdle* h = o.get_component<Hurdle>()) {
        // Rows: this vehicle +Z, -Z, +X, -X; columns: obstacle +Z, -Z, +X, -X; forward then backward.
        static const char* table[4][4][2] = {
            {{"down", "up"}, {"up", "down"}, {"right", "left"}, {"left", "right"}},
            {{"up", "down"}, {"down", "up"}, {"left", "right"}, {"right", "left"}},
            {{"left", "right"}, {"right", "left"}, {"down", "up"}, {"up", "down"}},
            {{"right", "left"}, {"left", "right"}, {"up", "down"}, {"down", "up"}}};
        const int me = forwardAlongPositiveZ ? 0 : forwardAlongNegativeZ ? 1 : forwardAlongPositiveX ? 2 : forwardAlongNegativeX ? 3 : -1;
        const int it = h->forwardAlongPositiveZ ? 0 : h->forwardAlongNegativeZ ? 1 : h->forwardAlongPositiveX ? 2 : h->forwardAlongNegativeX ? 3 : -1;
        // A vehicle facing +Z (row 0) that drives forwards into an obstacle facing +X (column 2)
        // triggers "right"; backing into it triggers "left".
        if (me >= 0 && it >= 0) trigger = table[me][it][MoveForward ? 0 : 1];
    }
    if (Animator* a = animator_of(o)) a->set_trigger(trigger);
    ReversingAfterCollision();
}

void MovementScript::HitVehicle(GameObject& o) {
    MovementScript* other = o.get_component<MovementScript>();
    // The other vehicle is already on its way along the road, so it gets no reaction and this one
    // is not pushed back.
    if (other && other->boundaryFlag) return;
    SwipeManager* sm = controller();
    if (sm && !sm->hitSound.empty() && !boundaryFlag)
        if (AudioSource* a = AvailableAudioSrc()) a->play_one_shot(sm->hitSound);
    if (other) {
        other->PlayRandom(other->angryEmojies, 4);
        if (GameObject* a = other->arm.get()) a->set_active(true);
    }
    PlayCrashEffect();
    if (other)
        if (Animator* a = animator_of(o)) {
            // The trigger depends on this vehicle's axis and the other's facing, not on the
            // driving direction: driving along z into a vehicle that faces +X gives "right",
            // driving along x into it gives "back".
            const char* t = "front";
            if (along_z()) t = other->forwardAlongNegativeX ? "left" : other->forwardAlongPositiveX ? "right" : other->forwardAlongPositiveZ ? "back" : "front";
            else t = other->forwardAlongNegativeX ? "front" : other->forwardAlongPositiveX ? "back" : other->forwardAlongPositiveZ ? "left" : "right";
            a->set_trigger(t);
        }
    if (!isWaiting) ReversingAfterCollision();
}

// Resolves a hit to an object with Waypoints on it or above it where one can be found, otherwise
// to the hit object itself. ResetPos searches only that object and its parents, so it depends on
// this to get the walker moving again.
GameObject& MovementScript::WalkerOf(GameObject& hit) {
    // A walker's crossing belongs to it: driving onto the crossing is hitting the walker.
    if (hit.get_component<Waypoints>() || hit.get_component_in_parent<Waypoints>()) return hit;
    GameObject* ped = hit.parent();
    while (ped && !ped->get_component<CharacterInfo>()) ped = ped->parent();
    if (Waypoints* w = ped ? ped->get_component_in_children<Waypoints>(true) : nullptr) return w->game_object();
    return hit;
}

void MovementScript::HitGranny(GameObject& walker) {
    SwipeManager* sm = controller();
    if (sm) {
        sm->lastWalker = &walker;
        sm->lastVehicle = &game_object();
    }
    // The missing tag blocks a second hit and the edge and road triggers. startMoving must be
    // cleared too, or update would overwrite the velocity set below.
    game_object().tag = "Untagged";
    hasHitTheGranny = true;
    startMoving = false;
    Rigidbody* body = rb.get();
    GameObject* panel = sm ? sm->revivePenal.get() : nullptr;
    // The panel is already up from an earlier hit, so this vehicle is only frozen and pushed back
    // twice, 1.0 in all for a reverseDistance of 0.5. It takes no picture and causes no second
    // fail check.
    if (panel && panel->active_in_hierarchy()) {
        if (body) body->set_kinematic(true);
        ReversingAfterCollision();
        ReversingAfterCollision();
        return;
    }
    if (body) {
        body->set_kinematic(false);
        // Releases every axis so that the impulse can throw the vehicle up. ensure_built comes
        // after this change and before the velocity and the force, so that both act on a body with
        // the new constraints.
        body->constraints = 0;
        body->dirty = true;
        app().system<Physics3D>().ensure_built(*body);
        body->set_velocity(glm::vec3(0.0f));
        body->add_force({0.0f, 20.0f, 0.0f}, ForceMode::Impulse);
    }
    granny = &walker;
    // The walker's own camera takes the picture; it sits somewhere under the pedestrian's template.
    GameObject* ped = &walker;
    while (ped->parent() && !ped->get_component_in_children<SnapshotCamera>(true)) ped = ped->parent();
    if (SnapshotCamera* snap = ped->get_component_in_children<SnapshotCamera>(true)) snap->TakeSnapshot();
    if (!_parkingJamLevel) _parkingJamLevel = ParkingJamLevel::instance();
    // Runs after the picture is taken, so the snapshot is requested before the level reacts to the
    // failure.
    if (ParkingJamLevel* lvl = _parkingJamLevel.get()) lvl->CheckFailStatus();
    // Searches the walker, then its parents, then everything below the object where the climb for
    // the camera ended.
    Waypoints* w = walker.get_component<Waypoints>();
    if (!w) w = walker.get_component_in_parent<Waypoints>();
    if (!w && ped) w = ped->get_component_in_children<Waypoints>(true);
    if (w) {
        w->stopMove = true;
        if (Animator* a = w->anim.get()) a->set_bool("Move", false);
    }
}

// Moves the vehicle against its driving direction by writing the position directly. Facing +X at x
// = 4 with a reverseDistance of 0.5, it goes to 3.5 after driving forwards and to 4.5 after
// backing. With no direction set it stays where it is.
void MovementScript::ReversingAfterCollision() {
    glm::vec3& p = game_object().local_position;
    const float d = reverseDistance;
    if (MoveForward) {
        if (forwardAlongPositiveX) p.x -= d;
        else if (forwardAlongNegativeX) p.x += d;
        else if (forwardAlongPositiveZ) p.z -= d;
        else if (forwardAlongNegativeZ) p.z += d;
    } else if (MoveBackward) {
        if (forwardAlongPositiveX) p.x += d;
        else if (forwardAlongNegativeX) p.x -= d;
        else if (forwardAlongPositiveZ) p.z += d;
        else if (forwardAlongNegativeZ) p.z -= d;
    }
}

// Undoes HitGranny: tag, flag, pose and constraints return, and the vehicle stands still until it
// is given a new direction.
void MovementScript::ResetPos() {
    app().time().time_scale = 1.0f;
    game_object().tag = "Draggable";
    hasHitTheGranny = false;
    game_object().local_position = reSpawnPos;
    game_object().local_rotation = reSpawnRotation;
    startMoving = false;
    MoveForward = false;
    MoveBackward = false;
    if (Rigidbody* body = rb.get()) {
        body->set_velocity(glm::vec3(0.0f));
        body->set_kinematic(true);
    }
    // HitGranny released every axis, so the lock to the vehicle's own axis has to be put back
    // before it drives again.
    ApplyAxisConstraints();
    // Sets the walker going again if it still exists, reversing both the stop flag and the
    // animator bool.
    if (GameObject* g = granny.get()) {
        Waypoints* w = g->get_component<Waypoints>();
        if (!w) w = g->get_component_in_parent<Waypoints>();
        if (w) {
            w->stopMove = false;
            if (Animator* a = w->anim.get()) a->set_bool("Move", true);
        }
    }
}

}  // namespace sy
