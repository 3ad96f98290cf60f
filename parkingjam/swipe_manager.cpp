/*
 * Runs a Parking Jam session from loading the saved level to leaving the scene, and turns touches
 * into vehicle drives. Each frame update clears the gesture flags, MobileInputs picks up the
 * vehicle under a new touch, and MagnitudeCalculation turns a long enough drag into a start on its
 * MovementScript. The level reports its outcome to LevelComplete or LevelFail, which start the
 * routines for sounds, panels and events. SaveData carries the level number across reloads, so
 * next, replay and skip come down to which number is stored when the scene loads again.
 */
#include "parkingjam/swipe_manager.hpp"

#include <cmath>

#include "ads/analytics_logger.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/screen_fader.hpp"
#include "core/vela_save_load.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/prefs.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/tween/tweens.hpp"

namespace sy {

namespace {
// Kept in the App's state instead of in statics, so the registered manager and the current
// gestures belong to one App.
struct SwipeClassState {
    Handle<SwipeManager> instance;
    SwipeManager::Gestures gestures;
};

void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->set_active(on);
}
}  // namespace

// The op CheckOnPopUpClosed is bound to the variant that takes an object path, not to the one that
// takes a pointer. The name HideBanner is also the string passed to invoke after a win or a
// failure, so both spellings have to change together.
void SwipeManager::describe(Describe<SwipeManager>& d) {
    d.field("swipingEnabled", &SwipeManager::swipingEnabled)
        .field("levelCam", &SwipeManager::levelCam)
        .field("gameplayScene", &SwipeManager::gameplayScene)
        .field("levelNum", &SwipeManager::levelNum)
        .field("totalLevels", &SwipeManager::totalLevels)
        .field("availableCoins", &SwipeManager::availableCoins)
        .field("HUD", &SwipeManager::HUD)
        .field("WinSound", &SwipeManager::WinSound)
        .field("FailSound", &SwipeManager::FailSound)
        .field("Bg", &SwipeManager::Bg)
        .field("LoadingScreen", &SwipeManager::LoadingScreen)
        .field("completePanel", &SwipeManager::completePanel)
        .field("failPanel", &SwipeManager::failPanel)
        .field("pausePanel", &SwipeManager::pausePanel)
        .field("levelCompleteBtns", &SwipeManager::levelCompleteBtns)
        .field("gameCompleteBtns", &SwipeManager::gameCompleteBtns)
        .field("levelFailButtons", &SwipeManager::levelFailButtons)
        .field("grannyPanel", &SwipeManager::grannyPanel)
        .field("grannyText", &SwipeManager::grannyText)
        .field("grannyTextArr", &SwipeManager::grannyTextArr)
        .field("grannySpritesArr", &SwipeManager::grannySpritesArr)
        .field("revivePenal", &SwipeManager::revivePenal)
        .field("CountdownForRewardedInterAd", &SwipeManager::CountdownForRewardedInterAd)
        .field("CountdownText", &SwipeManager::CountdownText)
        .field("rewardedInterSuccessPopUp", &SwipeManager::rewardedInterSuccessPopUp)
        .field("coins2xText", &SwipeManager::coins2xText)
        .field("levelText", &SwipeManager::levelText)
        .field("commentText", &SwipeManager::commentText)
        .field("failCommentText", &SwipeManager::failCommentText)
        .field("scoreText", &SwipeManager::scoreText)
        .field("totalCoins", &SwipeManager::totalCoins)
        .field("failTotalCoins", &SwipeManager::failTotalCoins)
        .field("inGameSkipLevelButton", &SwipeManager::inGameSkipLevelButton)
        .field("onfailScreenSkipLevelButton", &SwipeManager::onfailScreenSkipLevelButton)
        .field("reviveForMovesBtn", &SwipeManager::reviveForMovesBtn)
        .field("reviveToResetBtn", &SwipeManager::reviveToResetBtn)
        .field("commentsArr", &SwipeManager::commentsArr)
        .field("failCommentsArr", &SwipeManager::failCommentsArr)
        .field("emojiesArr", &SwipeManager::emojiesArr)
        .field("failEmojiesArr", &SwipeManager::failEmojiesArr)
        .field("snapshotOnHit", &SwipeManager::snapshotOnHit)
        .field("audioSrcArr", &SwipeManager::audioSrcArr)
        .field("engineSrcArr", &SwipeManager::engineSrcArr)
        .field("hitSound", &SwipeManager::hitSound)
        .field("parkSound", &SwipeManager::parkSound)
        .field("skidSound", &SwipeManager::skidSound)
        .field("movesText", &SwipeManager::movesText)
        .field("_parkingJamLevel", &SwipeManager::_parkingJamLevel)
        .op("NextLevel", &SwipeManager::NextLevel)
        .op("RestartLevel", &SwipeManager::RestartLevel)
        .op("RestartLevelOnCompletePanl", &SwipeManager::RestartLevelOnCompletePanl)
        .op("Home", &SwipeManager::Home)
        .op("PauseLevel", &SwipeManager::PauseLevel)
        .op("ResumeLevel", &SwipeManager::ResumeLevel)
        .op("CheckOnPopUpClosed", &SwipeManager::CheckOnPopUpClosedAt)
        .op("UpdateCoins", &SwipeManager::UpdateCoins)
        .op("StartCountdownPanel", &SwipeManager::StartCountdownPanel)
        .op("SkipDoubleReward", &SwipeManager::SkipDoubleReward)
        .op("RewardSuccessCloseBtn", &SwipeManager::RewardSuccessCloseBtn)
        .op("OnRewardedInterFailedToShow", &SwipeManager::OnRewardedInterFailedToShow)
        .op("DoubleRewardSuccessMethod", &SwipeManager::DoubleRewardSuccessMethod)
        .op("onRewardedVideoComplete", &SwipeManager::onRewardedVideoComplete)
        .op("RewardInter_SkipLvlSuccess", &SwipeManager::RewardInter_SkipLvlSuccess)
        .op("onDoubleRewardComplete", &SwipeManager::onDoubleRewardComplete)
        .op("RewardOnRewardedInterAd", &SwipeManager::RewardOnRewardedInterAd)
        .op("RevivePanelMethod", &SwipeManager::RevivePanelMethod)
        .op("LevelComplete", &SwipeManager::LevelComplete)
        .op("LevelFail", &SwipeManager::LevelFail)
        .op("popupCheckerAfterLevelGenerated", &SwipeManager::popupCheckerAfterLevelGenerated)
        .op("ShowBanner", &SwipeManager::ShowBanner)
        .op("HideBanner", &SwipeManager::HideBanner);
}

SwipeManager* SwipeManager::instance() {
    App* app = App::current_or_null();
    return app ? app->state<SwipeClassState>().instance.get() : nullptr;
}

// Needs a current App, unlike instance(), which returns null when there is none.
SwipeManager::Gestures& SwipeManager::gestures() { return App::current().state<SwipeClassState>().gestures; }

// A linear congruential step on unsigned arithmetic, where overflow simply wraps. The result comes
// from the upper bits because the low bits of such a generator repeat after short periods. From
// state 0 the next state is 1013904223, shifted down 15470, which gives 2. Callers reduce the
// result by their array size, so picks come from the first three entries.
int SwipeManager::Random3() {
    rng_state_ = rng_state_ * 1664525u + 1013904223u;
    return static_cast<int>((rng_state_ >> 16) % 3u);
}

// Looks the level up on demand and keeps the handle. The result can be null, for instance before a
// level has awoken, so callers test it.
ParkingJamLevel* SwipeManager::level() {
    if (!_parkingJamLevel) _parkingJamLevel = ParkingJamLevel::instance();
    return _parkingJamLevel.get();
}

void SwipeManager::SetText(const Handle<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->set_text(s);
}

// Animates only when a DelayedCounter sits on the same object as the text. Otherwise nothing
// happens, which is why callers also write the final number themselves.
void SwipeManager::CountUp(const Handle<Text>& t, int from, int to) {
    if (Text* x = t.get())
        if (DelayedCounter* c = x->game_object().get_component<DelayedCounter>()) c->StartCounting(from, to);
}

void SwipeManager::awake() {
    // Which vehicle layers meet: a vehicle that has crossed the lot edge passes through the others.
    Physics3D& physics = app().system<Physics3D>();
    const int ignore = app().layer("ignoreVehicle");
    // The list contains ignoreVehicle itself, so two vehicles that have both crossed the edge do
    // not collide with each other either.
    for (const char* other : {"vehicles", "movingVehicle", "ignoreVehicle"}) physics.ignore_layer_collision(ignore, app().layer(other));
}

void SwipeManager::on_enable() { isRevive = false; }

void SwipeManager::start() {
    // Seeding from the app options makes the choice of emojis and comments repeatable for a given
    // seed.
    rng_state_ = static_cast<unsigned>(app().options().seed);
    delay = 0.1f;
    countDownTimerDelay = 1.0f;
    start_routine(StartSequence());
    start_routine(BannerLater());
}

Routine SwipeManager::BannerLater() {
    co_await wait_realtime(0.1);
    co_await wait_realtime(0.1);
    ShowBanner();
    lastLevelFlag = false;
}

Routine SwipeManager::StartSequence() {
    co_await wait_realtime(delay);
    _gameManager = &GameManager::Instance();
    // Progress is read from storage once and then shared through GameManager; later scene loads
    // skip this and keep the values in memory. It has to come before the stored level is looked at
    // below.
    if (!_gameManager->Initialized) {
        Vela_SaveLoad::LoadProgress();
        _gameManager->Initialized = true;
    }
    // The time scale and the audio pause outlive a scene, so a restart from the pause panel would
    // otherwise begin frozen and silent.
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
    _saveData = &SaveData::Instance();
    _adsManager = MyAdsManager::Instance();
    auto& cls = app().state<SwipeClassState>();
    // The manager registers here, after the start delay, and not in awake. Until then instance()
    // finds no manager from this scene, so other scripts repeat their lookup when their handle is
    // empty.
    if (!cls.instance) cls.instance = this;
    if (ScreenFader* f = ScreenFader::Instance()) f->FadeOut(2.0f, {}, true);
    if (app().prefs().has_key("MASTER_VOLUME")) AudioListener::set_volume(app().prefs().get_float("MASTER_VOLUME"));

    // A stored level outside 1..30 (a skip past the last level, or a damaged save) starts over at 1.
    if (_saveData->ParkingJamLevel >= 1 && _saveData->ParkingJamLevel <= totalLevels) {
        levelNum = _saveData->ParkingJamLevel;
    } else {
        levelNum = 1;
        // The corrected number is stored as well, because completing or skipping a level counts on
        // from the saved value and not from levelNum. A skip on the last level relies on this:
        // with 30 levels it stores 31, and the next start turns that into 1.
        _saveData->ParkingJamLevel = 1;
        Vela_SaveLoad::SaveProgress();
    }
    if (levelNum == totalLevels) show(inGameSkipLevelButton, false);
    SetText(levelText, "LEVEL #  " + std::to_string(levelNum));
    UpdateCoins();
    const std::string started = "parking_jam_level_started" + std::to_string(levelNum);
    AnalyticsLogger::Event(started, started, "started");
    show(gameplayScene, true);
    // Called for its side effect: it fills the cached level handle, which UpdateMovesText then
    // uses.
    level();
    UpdateMovesText();
}

void SwipeManager::update() {
    Gestures& g = gestures();
    // Gesture flags last one frame. They are cleared before the input is read, and MobileInputs
    // runs first because it sets the start point that MagnitudeCalculation measures from.
    g = Gestures{};
    MobileInputs();
    MagnitudeCalculation();
}

// Ends the drag and lets go of the vehicle. A finger that stays down after a swipe therefore does
// nothing more until a new touch begins.
void SwipeManager::Reset() {
    ms.reset();
    swipeDelta = glm::vec2(0.0f);
    startTouch = glm::vec2(0.0f);
    isDraging = false;
}

void SwipeManager::MobileInputs() {
    Input& in = app().input();
    // While a panel blocks input, touch phases are not processed at all, including the end of a
    // touch that began earlier. Only the first finger is read.
    if (!swipingEnabled || isRevive || in.touch_count() == 0) return;
    const Touch& t = in.get_touch(0);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        isDraging = false;
        Reset();
        return;
    }
    if (t.phase != TouchPhase::Began) return;
    Camera* cam = Camera::main(app());
    RaycastHit hit;
    if (cam) {
        const Ray ray = cam->screen_point_to_ray(t.position);
        if (app().system<Physics3D>().raycast(ray.origin, ray.direction, 1e6f, hit) && hit.game_object) {
            // The collider that was hit can be a child part, so the object carrying the rigidbody
            // is preferred. The tag is accepted on either of the two.
            GameObject* target = hit.rigidbody ? &hit.rigidbody->game_object() : hit.game_object;
            if (target->compare_tag("Draggable") || hit.game_object->compare_tag("Draggable")) {
                ParkingJamLevel* lvl = level();
                if (lvl && lvl->isBossLevel && lvl->totalMoves <= 0) {
                    // Out of moves: nothing can be picked up.
                } else {
                    MovementScript* m = target->get_component<MovementScript>();
                    if (!m) m = hit.game_object->get_component_in_parent<MovementScript>();
                    ms = m;
                    if (!m) return;
                    // A vehicle waiting at the lot edge is left as it is: its respawn pose is not
                    // overwritten and it is not stopped. MagnitudeCalculation refuses swipes on it
                    // as well.
                    if (!m->isWaiting) {
                        // Recorded at the touch, before the next drive starts, so a revive can
                        // return the vehicle to where it stood before the move.
                        m->reSpawnPos = m->game_object().local_position;
                        m->reSpawnRotation = m->game_object().local_rotation;
                        if (Rigidbody* body = m->rb.get()) {
                            body->set_velocity(glm::vec3(0.0f));
                            body->set_kinematic(true);
                        }
                        // Touching a driving vehicle halts it. Clearing startMoving also matters
                        // for the swipe that follows, because MagnitudeCalculation rejects a
                        // vehicle that still has it set.
                        m->startMoving = false;
                        m->MoveForward = false;
                        m->MoveBackward = false;
                    }
                }
            } else {
                // Touching something that is not draggable drops any earlier selection, so the
                // drag cannot move a vehicle the finger is not on.
                ms.reset();
            }
        }
    }
    gestures().tap = true;
    isDraging = true;
    startTouch = t.position;
}

void SwipeManager::MagnitudeCalculation() {
    if (!swipingEnabled) return;
    Input& in = app().input();
    swipeDelta = glm::vec2(0.0f);
    if (isDraging) {
        if (in.touch_count() > 0) swipeDelta = in.get_touch(0).position - startTouch;
        else if (in.get_mouse_button(0)) swipeDelta = in.mouse_position() - startTouch;
    }
    // A shorter drag returns without a reset, so the distance keeps growing from the same start
    // point over later frames. A delta of (9, 11) is about 14.2 long and waits; (9, 12) is exactly
    // 15 and counts.
    if (std::sqrt(swipeDelta.x * swipeDelta.x + swipeDelta.y * swipeDelta.y) < 15.0f) return;
    MovementScript* m = ms.get();
    if (!m || m->isWaiting) {
        Reset();
        return;
    }
    Gestures& g = gestures();
    // The larger component decides and a tie counts as vertical. A delta of (20, -5) is a swipe to
    // the right, (10, -10) a swipe down.
    const bool horizontal = std::fabs(swipeDelta.x) > std::fabs(swipeDelta.y);
    bool right = false, left = false, up = false, down = false;
    if (horizontal) (swipeDelta.x < 0 ? left : right) = true;
    else (swipeDelta.y < 0 ? down : up) = true;
    g.swipeLeft = left;
    g.swipeRight = right;
    g.swipeUp = up;
    g.swipeDown = down;
    // The gesture flags are already set at this point, but a vehicle under way takes no new
    // direction.
    if (m->startMoving) {
        Reset();
        return;
    }
    int dir = 0;  // 1 forward, -1 backward
    // The first axis flag that is set decides, and a swipe across the vehicle's axis still maps to
    // a direction. A swipe to the left drives a vehicle facing negative X forward and one facing
    // positive X backward; for negative Z, right and down mean forward. With no flag set, dir
    // stays 0 and nothing moves.
    if (m->forwardAlongPositiveX) dir = (right || up) ? 1 : -1;
    else if (m->forwardAlongNegativeX) dir = (left || up) ? 1 : -1;
    else if (m->forwardAlongPositiveZ) dir = (right || up) ? 1 : -1;
    else if (m->forwardAlongNegativeZ) dir = (right || down) ? 1 : -1;
    if (dir == 1) {
        m->MoveBackward = false;
        m->MoveForward = true;
        m->startMoving = true;
    } else if (dir == -1) {
        m->MoveBackward = true;
        m->MoveForward = false;
        m->startMoving = true;
    }
    // The move is charged when the drive starts, whatever the vehicle runs into afterwards.
    if (dir != 0) CountMove();
    Reset();
}

void SwipeManager::CountMove() {
    ParkingJamLevel* lvl = level();
    if (!lvl || !lvl->isBossLevel) return;
    // The count stops at zero. Reaching it does not fail the level here; the level's own update
    // waits for the vehicles to come to rest first.
    if (lvl->totalMoves > 0) lvl->totalMoves -= 1;
    UpdateMovesText();
}

void SwipeManager::UpdateMovesText() {
    Text* t = movesText.get();
    if (!t) return;
    ParkingJamLevel* lvl = level();
    const bool boss = lvl && lvl->isBossLevel;
    // The label is switched both ways, so on an ordinary level it is hidden even if the scene had
    // it visible.
    t->game_object().set_active(boss);
    if (boss) t->set_text("MOVES " + std::to_string(lvl->totalMoves));
}

// ---- pop-ups ------------------------------------------------------------------------------------------

void SwipeManager::popupCheckerAfterLevelGenerated() {
    UpdateMovesText();
    GameObject* panel = grannyPanel.get();
    if (!panel) return;
    // Levels 15, 24 and 30 use entries 0, 1 and 2 of the text and sprite arrays; other levels show
    // no pop-up.
    int which = levelNum == 15 ? 0 : levelNum == 24 ? 1 : levelNum == 30 ? 2 : -1;
    if (which < 0) return;
    if (which < static_cast<int>(grannyTextArr.size())) SetText(grannyText, grannyTextArr[static_cast<size_t>(which)]);
    // The sprites that do not match are switched off too, so one picture at most remains visible.
    for (size_t i = 0; i < grannySpritesArr.size(); ++i)
        if (GameObject* s = grannySpritesArr[i].get()) s->set_active(static_cast<int>(i) == which);
    panel->set_active(true);
}

// Swiping is switched on even when no pop-up is passed or the path lookup finds nothing.
void SwipeManager::CheckOnPopUpClosed(GameObject* popUp) {
    if (popUp) popUp->set_active(false);
    swipingEnabled = true;
}

void SwipeManager::CheckOnPopUpClosedAt(const std::string& path) { CheckOnPopUpClosed(app().find_by_path(path, true)); }

// ---- completion ---------------------------------------------------------------------------------------

void SwipeManager::LevelComplete() {
    // Worked out now because the completion step later destroys the level object. Eight vehicles
    // give 400 coins.
    if (ParkingJamLevel* lvl = level()) levelReward = lvl->totalVehicles * 50;
    invoke("HideBanner", 0.05f);
    start_routine(CompletionSequence());
    SaveData& save = SaveData::Instance();
    if (save.ParkingJamLevel == totalLevels) save.ParkingJamModeCompleted = true;
    // The saved number moves on while levelNum keeps the level just played, which the panel and
    // the event name still need. After level 7 the save holds 8; after the last level it wraps to
    // 1, and lastLevelFlag remembers the wrap for a replay.
    if (save.ParkingJamLevel < totalLevels) {
        save.ParkingJamLevel += 1;
    } else {
        if (save.ParkingJamLevel == totalLevels) lastLevelFlag = true;
        save.ParkingJamLevel = 1;
    }
    // The raised level and the level's coins go to disk together, at once: a game killed during the
    // celebration keeps both or, killed before this line, neither. The panel counts the coins up later.
    if (!levelRewardPaid) {
        // Guarded so that a second completion in the same scene does not pay the reward again.
        save.Coins += levelReward;
        levelRewardPaid = true;
    }
    Vela_SaveLoad::SaveProgress();
}

Routine SwipeManager::CompletionSequence() {
    app().time().time_scale = 1.0f;
    if (AudioSource* bg = Bg.get()) bg->stop();
    if (AudioSource* w = WinSound.get()) w->play();
    swipingEnabled = false;
    show(revivePenal, false);
    // The win sound and the effect on the camera get two seconds before the panel covers the lot.
    co_await wait_seconds(2.0f);
    co_await CompleteStep();
}

void SwipeManager::ShakeEmoji(GameObject& emoji) {
    emoji.set_active(true);
    app().system<Tweens>().shake_scale(emoji, 0.5f, 0.5f, 10, 20.0f, true);
}

// Fills the completion panel. It runs after the celebration and again when a rewarded offer is
// skipped, closed or cannot be shown, so everything outside the completionShown_ block must bear
// repeating.
Routine SwipeManager::CompleteStep() {
    show(completePanel, true);
    completePanelShown_ = true;
    if (ParkingJamLevel* lvl = level()) {
        // The lot goes away once the panel is up. What the panel needs from the level, its reward,
        // is already held in levelReward.
        if (GameObject* env = lvl->envGO.get()) app().destroy(env);
        app().destroy(&lvl->game_object());
    }
    if (!emojiesArr.empty()) {
        const int i = Random3() % static_cast<int>(emojiesArr.size());
        // All emojis are hidden first, because a repeated run may pick a different one and both
        // would then be visible.
        for (size_t k = 0; k < emojiesArr.size(); ++k)
            if (GameObject* e = emojiesArr[k].get()) e->set_active(false);
        if (GameObject* e = emojiesArr[static_cast<size_t>(i)].get()) ShakeEmoji(*e);
    }
    if (!commentsArr.empty()) SetText(commentText, commentsArr[static_cast<size_t>(Random3() % static_cast<int>(commentsArr.size()))]);
    show(levelCompleteBtns, true);
    // Hidden on every level but the last; on the last level the object keeps the state it has.
    if (levelNum < totalLevels) show(gameCompleteBtns, false);
    const std::string name = levelNum == totalLevels ? "parking_jam_mode_completed" + std::to_string(levelNum)
                                                     : "parking_jam_level_completed" + std::to_string(levelNum);
    // The step also runs again after an offer closes; the event and the count-up belong to the completion
    // (whose coins LevelComplete has paid and saved).
    if (!completionShown_) {
        AnalyticsLogger::Event(name, name, "parking_jam_level_completed");
        SetText(scoreText, std::to_string(levelReward));
        CountUp(scoreText, 0, levelReward);
        completionShown_ = true;
    }
    // Read from the save, so the total already includes the reward paid in LevelComplete.
    SetText(totalCoins, std::to_string(SaveData::Instance().Coins));
    UpdateCoins();
    co_await wait_seconds(0.2f);
}

Routine SwipeManager::CompleteStepLater(float seconds) {
    co_await wait_seconds(seconds);
    co_await CompleteStep();
}

// ---- failure ------------------------------------------------------------------------------------------

void SwipeManager::LevelFail(bool) { start_routine(FailSequence()); }

// Reached from the level through LevelFail and from the revive panel when the offer is declined.
Routine SwipeManager::FailSequence() {
    // Set before the first wait, so that closing the revive panel during that second does not
    // start a second fail sequence. A revive also reads it to know that the fail screen has to be
    // taken away.
    levelFailed = true;
    swipingEnabled = false;
    app().time().time_scale = 1.0f;
    if (AudioSource* bg = Bg.get()) bg->stop();
    if (AudioSource* f = FailSound.get()) f->play();
    co_await wait_seconds(1.0f);
    show(failPanel, true);
    show(revivePenal, false);
    if (!failEmojiesArr.empty()) {
        const int i = Random3() % static_cast<int>(failEmojiesArr.size());
        for (auto& e : failEmojiesArr) show(e, false);
        if (GameObject* e = failEmojiesArr[static_cast<size_t>(i)].get()) ShakeEmoji(*e);
    }
    if (!failCommentsArr.empty())
        SetText(failCommentText, failCommentsArr[static_cast<size_t>(Random3() % static_cast<int>(failCommentsArr.size()))]);
    SetText(failTotalCoins, std::to_string(SaveData::Instance().Coins));
    invoke("HideBanner", 0.05f);
    // The advert is requested only when an ads manager exists, and after the fail panel is already
    // showing.
    if (MyAdsManager* m = MyAdsManager::Instance()) m->showOnlyAdmobInterstitial(PlaceholderName::OnFailed);
    show(levelFailButtons, true);
    const std::string name = "parking_jam_level_failed" + std::to_string(levelNum);
    AnalyticsLogger::Event(name, name, "parking_jam_level_failed");
    co_await wait_seconds(1.0f);
}

// ---- revive -------------------------------------------------------------------------------------------

void SwipeManager::RevivePanelMethod() {
    reviveUsed = true;
    show(revivePenal, true);
    if (GameObject* s = snapshotOnHit.get(); s && !s->active_self()) s->set_active(true);
    // A boss level that ran out of moves is revived with moves; a pedestrian hit with the vehicle back.
    ParkingJamLevel* lvl = level();
    const bool moves = lvl && lvl->outOfMoves;
    // Exactly one of the two reward buttons is offered, so the reward matches the reason for the
    // failure.
    show(reviveToResetBtn, !moves);
    show(reviveForMovesBtn, moves);
    // Makes MobileInputs ignore touches while the panel is open, without changing swipingEnabled.
    isRevive = true;
}

// ---- skip, double coins, rewarded interstitial --------------------------------------------------------

void SwipeManager::onRewardedVideoComplete() { start_routine(SkipLevelLater()); }

Routine SwipeManager::SkipLevelLater() {
    co_await wait_realtime(0.05);
    // Saved before the reload, because the new scene picks its level from SaveData. A skip pays no
    // coins.
    SaveData::Instance().ParkingJamLevel += 1;
    Vela_SaveLoad::SaveProgress();
    co_await ReloadScene();
}

void SwipeManager::RewardInter_SkipLvlSuccess() {
    // Here the raised level is stored at once and only the reload is delayed.
    SaveData::Instance().ParkingJamLevel += 1;
    Vela_SaveLoad::SaveProgress();
    start_routine(SkipReloadLater());
}

Routine SwipeManager::SkipReloadLater() {
    co_await wait_realtime(0.2);
    co_await ReloadScene();
}

void SwipeManager::onDoubleRewardComplete() { start_routine(DoubleRewardLater()); }

Routine SwipeManager::DoubleRewardLater() {
    co_await wait_realtime(0.05);
    SaveData& save = SaveData::Instance();
    // The old total is kept as the start of the count-up. LevelComplete has already paid the
    // reward once, so with 400 coins earned and 1000 in hand this goes from 1000 to 1400.
    const int before = save.Coins;
    save.Coins += levelReward;
    CountUp(totalCoins, before, save.Coins);
    SetText(totalCoins, std::to_string(save.Coins));
    UpdateCoins();
    Vela_SaveLoad::SaveProgress();
}

void SwipeManager::DoubleRewardSuccessMethod() {
    // The score shows the doubled amount, 400 to 800, while the save gains only 400, because the
    // first half was paid at completion.
    CountUp(scoreText, levelReward, levelReward * 2);
    SetText(scoreText, std::to_string(levelReward * 2));
    SaveData::Instance().Coins += levelReward;
    UpdateCoins();
    Vela_SaveLoad::SaveProgress();
}

void SwipeManager::StartCountdownPanel() {
    show(CountdownForRewardedInterAd, true);
    // The routine is remembered so that SkipDoubleReward can stop it before it runs out.
    countdown_ = start_routine(Countdown());
}

Routine SwipeManager::Countdown() {
    for (const char* s : {"03", "02", "01"}) {
        SetText(CountdownText, s);
        // Three steps of countDownTimerDelay, set to one second in start, keep the offer open for
        // about three seconds of real time.
        co_await wait_realtime(countDownTimerDelay);
    }
    SetText(CountdownText, "00");
    show(CountdownForRewardedInterAd, false);
}

void SwipeManager::SkipDoubleReward() {
    // Stopped first, so that the countdown does not go on changing its text and panel while the
    // completion panel is being refreshed.
    if (countdown_) stop_routine(countdown_);
    countdown_ = 0;
    start_routine(CompleteStep());
}

void SwipeManager::RewardOnRewardedInterAd() {
    show(CountdownForRewardedInterAd, false);
    show(rewardedInterSuccessPopUp, true);
    // The same extra share as the other doubling rewards, saved right away; the pop-up names only
    // this added amount, not the new total.
    SaveData::Instance().Coins += levelReward;
    SetText(coins2xText, std::to_string(levelReward) + " coins");
    UpdateCoins();
    Vela_SaveLoad::SaveProgress();
}

void SwipeManager::RewardSuccessCloseBtn() {
    show(CountdownForRewardedInterAd, false);
    show(rewardedInterSuccessPopUp, false);
    // The half second leaves a gap between the closing pop-up and the renewed completion panel.
    start_routine(CompleteStepLater(0.5f));
}

void SwipeManager::OnRewardedInterFailedToShow() { start_routine(CompleteStep()); }

// ---- reload, next, replay, home, pause ------------------------------------------------------------------

void SwipeManager::RestartLevel() { start_routine(ReloadScene()); }
// Does the same as RestartLevel. The difference lies in the save: after a win LevelComplete has
// already raised the number, so the reload brings the next level, while before a win it brings the
// same one.
void SwipeManager::NextLevel() { start_routine(ReloadScene()); }

void SwipeManager::RestartLevelOnCompletePanl() {
    GameObject* panel = completePanel.get();
    if (panel && panel->active_self()) {
        SaveData& save = SaveData::Instance();
        // Takes back the raise made by LevelComplete, so that the level just won is loaded again:
        // a stored 8 goes back to 7. After the last level the store holds 1, and lastLevelFlag
        // tells that the last level is meant. When the completion panel is not showing, the number
        // stays as it is.
        if (save.ParkingJamLevel >= 2) save.ParkingJamLevel -= 1;
        else if (lastLevelFlag) save.ParkingJamLevel = totalLevels;
    }
    Vela_SaveLoad::SaveProgress();
    start_routine(ReloadScene());
}

Routine SwipeManager::ReloadScene() {
    show(LoadingScreen, true);
    // Real time is used because a restart can come from the pause panel, where the time scale is
    // zero. The waits also give the loading screen time to appear.
    co_await wait_realtime(0.05);
    co_await wait_realtime(1.0);
    app().scenes().load(app().scenes().active_name());
}

void SwipeManager::Home() {
    // Undoes what PauseLevel set, since the player may leave from the pause panel and the next
    // scene would inherit it.
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
    GameManager::Instance().isPortrait = false;
    HideBanner();
    show(LoadingScreen, true);
    start_routine(HomeSequence());
}

Routine SwipeManager::HomeSequence() {
    co_await wait_realtime(1.0);
    app().scenes().load("DummyPortrait");
}

void SwipeManager::PauseLevel() {
    AudioListener::set_pause(true);
    show(pausePanel, true);
    if (MyAdsManager* m = MyAdsManager::Instance()) m->showOnlyAdmobInterstitial(PlaceholderName::OnPause);
    // Zero halts game time; routines that must go on while paused, such as the reload, wait in
    // real time.
    app().time().time_scale = 0.0f;
}

void SwipeManager::ResumeLevel() {
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
    show(pausePanel, false);
}

void SwipeManager::UpdateCoins() { SetText(availableCoins, std::to_string(SaveData::Instance().Coins)); }

void SwipeManager::ShowBanner() {
    // The ads manager instance serves only as a check that adverts are present; the call itself is
    // static.
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowBanner();
}

void SwipeManager::HideBanner() {
    if (MyAdsManager::Instance()) Vela_AdsManager::HideBanner();
}

}  // namespace sy
