/*
 * Keeps the vehicle count of the running level and decides whether it is won or lost. A win is
 * tested when CheckCompletionStatus is called, while a boss level that has used up its moves is
 * noticed by polling in update. Both outcomes share flag: whichever comes first sets it, and the
 * other then no longer reports to SwipeManager until a revive clears it. The manager is looked up
 * again when its handle is empty, because it registers itself only after a short delay.
 */
#include "parkingjam/parking_jam_level.hpp"

#include "core/save_data.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
struct LevelClassState {
    Handle<ParkingJamLevel> instance;
};
}  // namespace

void ParkingJamLevel::describe(Describe<ParkingJamLevel>& d) {
    d.field("totalVehicles", &ParkingJamLevel::totalVehicles)
        .field("vehiclesParked", &ParkingJamLevel::vehiclesParked)
        .field("countBar", &ParkingJamLevel::countBar)
        .field("counterText", &ParkingJamLevel::counterText)
        .field("flag", &ParkingJamLevel::flag)
        .field("hurldesParentObj", &ParkingJamLevel::hurldesParentObj)
        .field("vehiclesContainer", &ParkingJamLevel::vehiclesContainer)
        .field("characters", &ParkingJamLevel::characters)
        .field("isBossLevel", &ParkingJamLevel::isBossLevel)
        .field("totalMoves", &ParkingJamLevel::totalMoves)
        .op("CheckCompletionStatus", &ParkingJamLevel::CheckCompletionStatus)
        .op("CheckFailStatus", &ParkingJamLevel::CheckFailStatus);
}

ParkingJamLevel* ParkingJamLevel::instance() {
    App* app = App::current_or_null();
    return app ? app->state<LevelClassState>().instance.get() : nullptr;
}

void ParkingJamLevel::awake() {
    auto& cls = app().state<LevelClassState>();
    // A level that awakes while another still holds the slot leaves it alone, so instance() keeps
    // returning the earlier one.
    if (!cls.instance) cls.instance = this;
}

void ParkingJamLevel::start() {
    _saveData = &SaveData::Instance();
    if (!_swipeManager) _swipeManager = SwipeManager::instance();
}

SwipeManager* ParkingJamLevel::controller() {
    if (!_swipeManager) _swipeManager = SwipeManager::instance();
    return _swipeManager.get();
}

void ParkingJamLevel::UpdateCounter() {
    if (Text* t = counterText.get()) t->set_text(std::to_string(vehiclesParked) + "/" + std::to_string(totalVehicles));
}

void ParkingJamLevel::CheckCompletionStatus() {
    const bool done = vehiclesParked == totalVehicles || (isCarOutLevel && carOutVehicleParked);
    if (!done) return;
    SwipeManager* sm = controller();
    if (sm)
        if (GameObject* hud = sm->HUD.get()) hud->set_active(false);
    if (GameObject* cam = app().find_with_tag("MainCamera"))
        if (GameObject* fx = cam->child(0)) fx->set_active(true);
    // Only the report sits behind flag: a repeated call hides the HUD again but does not run
    // LevelComplete a second time.
    if (!flag) {
        flag = true;
        if (sm) sm->LevelComplete();
    }
}

void ParkingJamLevel::update() {
    if (!isBossLevel || totalMoves > 0 || flag || vehiclesParked >= totalVehicles) {
        restingFor_ = 0.0f;
        return;
    }
    // The last move may still clear the lot: wait until nothing drives, stands at the lot edge waiting for
    // the road, or is on its way round to the barrier.
    for (MovementScript* m : app().find_objects_of_type<MovementScript>())
        if (!m->parkedOut && (m->startMoving || m->isWaiting || m->boundaryFlag)) {
            restingFor_ = 0.0f;
            return;
        }
    restingFor_ += app().time().delta_time;
    // The rest must be unbroken: with frames of 0.125 s the fourth one reaches 0.5 and passes,
    // while a vehicle moving in between puts the timer back to zero.
    if (restingFor_ < 0.5f) return;
    // Set before the failure is reported, because the revive panel reads it to offer moves instead
    // of the vehicle.
    outOfMoves = true;
    CheckFailStatus();
}

void ParkingJamLevel::CheckFailStatus() {
    if (flag) return;
    flag = true;
    if (SwipeManager* sm = controller()) sm->LevelFail(false);
}

}  // namespace sy
