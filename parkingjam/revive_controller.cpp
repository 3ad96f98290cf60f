/*
 * Brings a failed or interrupted level back after a reward, or lets it fail when the offer is
 * declined or the device is offline. The reward entry points start short real-time waits that end
 * in Revive, for a vehicle that hit a walker, or in MovesLater, for a boss level without moves.
 * Both finish in ReturnToLevel, which undoes the failure state kept in SwipeManager and
 * ParkingJamLevel and hides the panel. Declining goes through FailMethod, which starts the fail
 * sequence unless the level has already failed.
 */
#include "parkingjam/revive_controller.hpp"

#include "parkingjam/character_info.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"

namespace sy {

void ReviveController::describe(Describe<ReviveController>& d) {
    d.field("_swipeManager", &ReviveController::_swipeManager)
        .field("reviveBtn", &ReviveController::reviveBtn)
        .field("toastMsg", &ReviveController::toastMsg)
        .field("closeBtn", &ReviveController::closeBtn)
        .op("ReviveReward", &ReviveController::ReviveReward)
        .op("MovesReward", &ReviveController::MovesReward)
        .op("RewardInter_ReviveSuccess", &ReviveController::RewardInter_ReviveSuccess)
        .op("RewardInter_ReviveSkipped", &ReviveController::RewardInter_ReviveSkipped)
        .op("FailMethod", &ReviveController::FailMethod);
}

void ReviveController::SetInteractable(const Handle<GameObject>& button, bool on) {
    if (GameObject* g = button.get())
        if (Button* b = g->get_component<Button>()) b->set_interactable(on);
}

void ReviveController::on_enable() {
    if (!_parkingJamLevel) _parkingJamLevel = ParkingJamLevel::instance();
    if (!_swipeManager) _swipeManager = SwipeManager::instance();
    if (!app().device().online()) {
        SetInteractable(closeBtn, false);
        if (SwipeManager* sm = _swipeManager.get()) {
            SetInteractable(sm->reviveToResetBtn, false);
            SetInteractable(sm->reviveForMovesBtn, false);
        }
        start_routine(Toast("Internet not available at the moment"));
        start_routine(FailLater(3.0f));
    } else {
        // The buttons are switched on explicitly because an earlier showing without internet may
        // have left the same ones disabled.
        SetInteractable(closeBtn, true);
        if (SwipeManager* sm = _swipeManager.get()) {
            SetInteractable(sm->reviveToResetBtn, true);
            SetInteractable(sm->reviveForMovesBtn, true);
        }
    }
}

// The message is taken by value so that the coroutine frame owns the text. The label is kept as a
// handle and looked up again after each wait, since it can be destroyed while the routine is
// suspended.
Routine ReviveController::Toast(std::string message) {
    Text* t = toastMsg.get();
    if (!t) co_return;
    Handle<Text> keep(t);
    t->game_object().set_active(true);
    t->set_text(message);
    t->color = Color::white();
    for (float a = 0.0f; a < 1.0f; a += 0.1f) {
        if (Text* x = keep.get()) x->color.a = a;
        co_await wait_realtime(0.03);
    }
    // The fade-in loop ends with an alpha of about 0.9, so full opacity is set separately before
    // the hold.
    if (Text* x = keep.get()) x->color.a = 1.0f;
    co_await wait_realtime(3.0);
    for (float a = 1.0f; a > 0.0f; a -= 0.1f) {
        if (Text* x = keep.get()) x->color.a = a;
        co_await wait_realtime(0.03);
    }
    if (Text* x = keep.get()) x->game_object().set_active(false);
}

Routine ReviveController::FailLater(float seconds) {
    co_await wait_realtime(seconds);
    FailMethod();
}

void ReviveController::ReviveReward() { start_routine(ReviveLater()); }
void ReviveController::RewardInter_ReviveSuccess() { start_routine(ReviveLater()); }

// Shared by the plain reward video and the rewarded interstitial; both reach Revive 0.05 s of real
// time after the reward.
Routine ReviveController::ReviveLater() {
    co_await wait_realtime(0.05);
    Revive();
}

void ReviveController::Revive() {
    SwipeManager* sm = _swipeManager.get() ? _swipeManager.get() : SwipeManager::instance();
    ParkingJamLevel* lvl = _parkingJamLevel.get() ? _parkingJamLevel.get() : ParkingJamLevel::instance();
    if (!sm) return;
    GameObject* vehicle = sm->lastVehicle.get();
    if (!vehicle) return;
    MovementScript* ms = vehicle->get_component<MovementScript>();
    // True when this vehicle is the last one left. With 8 vehicles and 7 parked it is put back to
    // be driven again, since counting it would finish the level; with 5 parked it is counted as
    // the sixth and removed.
    if (lvl && lvl->totalVehicles == lvl->vehiclesParked + 1) {
        if (ms) ms->ResetPos();
        // The walker goes, and its crossing with it.
        if (GameObject* w = sm->lastWalker.get()) {
            // The recorded object can be a part of the walker, so the loop climbs to the nearest
            // ancestor with a CharacterInfo. If it reaches the root without finding one, only the
            // recorded object is hidden.
            GameObject* ped = w;
            while (ped->parent() && !ped->get_component<CharacterInfo>()) ped = ped->parent();
            (ped->get_component<CharacterInfo>() ? ped : w)->set_active(false);
        }
    } else {
        if (lvl) {
            lvl->vehiclesParked += 1;
            // Must be set before CheckCompletionStatus, which reads it to decide a car-out level.
            if (ms && ms->isCarOutVehicle) lvl->carOutVehicleParked = true;
            lvl->UpdateCounter();
            lvl->CheckCompletionStatus();
        }
        app().destroy(vehicle);
    }
    // With the handle empty, a second reward for the same hit returns early instead of counting
    // another vehicle.
    sm->lastVehicle.reset();
    ReturnToLevel(*sm, lvl);
}

void ReviveController::MovesReward() { start_routine(MovesLater()); }

Routine ReviveController::MovesLater() {
    co_await wait_realtime(0.05);
    SwipeManager* sm = _swipeManager.get() ? _swipeManager.get() : SwipeManager::instance();
    ParkingJamLevel* lvl = _parkingJamLevel.get() ? _parkingJamLevel.get() : ParkingJamLevel::instance();
    // Moves are granted only for a level that failed by running out of them. The mark is cleared
    // first, so a repeated reward call adds nothing: 0 moves become 5, not 10.
    if (!sm || !lvl || !lvl->outOfMoves) co_return;
    lvl->outOfMoves = false;
    lvl->totalMoves += kExtraMoves;
    ReturnToLevel(*sm, lvl);
    sm->UpdateMovesText();
}

void ReviveController::ReturnToLevel(SwipeManager& sm, ParkingJamLevel* lvl) {
    if (GameObject* b = reviveBtn.get()) b->set_active(true);
    sm.isRevive = false;
    sm.reviveUsed = false;
    // Opens the shared win-or-lose decision again; while it stays set, the level's update and
    // CheckFailStatus return at once.
    if (lvl) lvl->flag = false;
    app().time().time_scale = 1.0f;
    // The fail screen that offered the revive gives way to the level again.
    if (sm.levelFailed) {
        sm.levelFailed = false;
        if (GameObject* f = sm.failPanel.get()) f->set_active(false);
        if (!lvl || !lvl->flag) sm.swipingEnabled = true;
        if (AudioSource* bg = sm.Bg.get()) bg->play();
    }
    game_object().set_active(false);
}

void ReviveController::RewardInter_ReviveSkipped() { start_routine(FailLater(0.05f)); }

// Also reached from the offline timeout and from a skipped reward. The fail sequence is started on
// the manager rather than on this panel, which is deactivated a moment later. Clearing isRevive
// lifts the panel's block on touches, though the fail sequence keeps swiping off by its own flag.
void ReviveController::FailMethod() {
    SwipeManager* sm = _swipeManager.get() ? _swipeManager.get() : SwipeManager::instance();
    // Opened from the fail screen, the level has already failed once; closing only hides the panel.
    if (sm && !sm->levelFailed) sm->start_routine(sm->FailSequence());
    if (sm) sm->isRevive = false;
    game_object().set_active(false);
}

}  // namespace sy
