/*
 * Runs one play of a level, from reading the save to changing the scene. start reads the stored
 * level number and AssignLevel copies that level's cars and routes here, where each LotVehicle
 * picks up its route. A car that leaves calls CarExit, which shortens and renumbers the queue; the
 * last one starts CompleteSequence, while LevelFail starts FailSequence. failFlag and completed_
 * make the two outcomes exclusive: whichever is set first wins. The buttons then go through
 * LoadScene, and the next start reads the stored number again.
 */
#include "clearlot/lot_manager.hpp"

#include <algorithm>

#include "ads/analytics_logger.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "clearlot/clear_lot_level.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// Lives in the App's state, so the lookup follows the current App instead of a global.
struct LotManagerClassState {
    Handle<LotManager> instance;
};

// The number becomes part of the event name: the stem clearlot_level_started with 3 gives
// clearlot_level_started3.
void level_event(const char* stem, int n) {
    const std::string name = stem + std::to_string(n);
    AnalyticsLogger::Event(name, name, std::to_string(n));
}

void show(const Handle<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->set_active(on);
}
}  // namespace

void LotManagerUI::describe(Describer<LotManagerUI, LotManagerUI>& d) {
    d.field("levelComplete", &LotManagerUI::levelComplete)
        .field("levelFail", &LotManagerUI::levelFail)
        .field("pausePanel", &LotManagerUI::pausePanel)
        .field("loadingPanel", &LotManagerUI::loadingPanel)
        .field("levelText", &LotManagerUI::levelText)
        .field("fillBar", &LotManagerUI::fillBar)
        .field("coinsReward", &LotManagerUI::coinsReward);
}

void LotManager::describe(Describe<LotManager>& d) {
    d.field("UI", &LotManager::UI)
        .field("nextScene", &LotManager::nextScene)
        .field("prevScene", &LotManager::prevScene)
        .field("collissionParticle", &LotManager::collissionParticle)
        .field("levels", &LotManager::levels)
        .field("lotCars", &LotManager::lotCars)
        .field("exitMat", &LotManager::exitMat)
        .field("sfxAudioSource", &LotManager::sfxAudioSource)
        .field("BGM", &LotManager::BGM)
        .field("crashClip", &LotManager::crashClip)
        .field("completeSound", &LotManager::completeSound)
        .field("failSound", &LotManager::failSound)
        .field("carExit", &LotManager::carExit)
        .op("OnPointerFunction", &LotManager::OnPointerFunction)
        .op("CarExit", &LotManager::CarExit)
        .op("LevelFail", &LotManager::LevelFail)
        .op("RrewardedInterCompleted", &LotManager::RrewardedInterCompleted)
        .op("Pause", &LotManager::Pause)
        .op("Resume", &LotManager::Resume)
        .op("NextLevel", &LotManager::NextLevel)
        .op("RestartLevel", &LotManager::RestartLevel)
        .op("MainMenu", &LotManager::MainMenu)
        .op("SetIDs", &LotManager::SetIDs);
}

// Null without a current App and until a LotManager has started, so callers test the result.
LotManager* LotManager::instance() {
    App* app = App::current_or_null();
    return app ? app->state<LotManagerClassState>().instance.get() : nullptr;
}

void LotManager::start() {
    app().state<LotManagerClassState>().instance = this;
    app().time().time_scale = 1.0f;
    gameManager = &GameManager::Instance();
    databaseInstance = &SaveData::Instance();
    audioSource = Handle<AudioSource>(game_object().get_component<AudioSource>());
    // Progress is read only while Initialized is unset, and it must be in memory before
    // ClearLotLevel is used below.
    if (!gameManager->Initialized) {
        Vela_SaveLoad::LoadProgress();
        gameManager->Initialized = true;
    }
    const int count = static_cast<int>(levels.size());
    int stored = databaseInstance->ClearLotLevel;
    // The stored number counts from 1: with 5 levels, 1 to 5 are kept while 0 and 6 become 1. With
    // no levels at all it also becomes 1, and AssignLevel then logs the error.
    if (stored > count || stored < 1) {
        // A save from another build (or a damaged one) names a level this scene lacks: play the first
        // and store it, so the save and the caption agree with what is played.
        app().log().warning("Clear Lot level " + std::to_string(stored) + " does not exist; playing level 1");
        stored = 1;
        databaseInstance->ClearLotLevel = 1;
        Vela_SaveLoad::SaveProgress();
    }
    currentLevel = stored - 1;
    levelTextShown = "Level " + std::to_string(stored);
    if (Text* t = UI.levelText.get()) t->set_text(levelTextShown);
    AssignLevel();
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowBanner();
    level_event("clearlot_level_started", currentLevel + 1);
}

void LotManager::AssignLevel() {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) {
        app().log().error("Clear Lot has no levels to play");
        return;
    }
    ClearLotLevel* level = levels[static_cast<size_t>(currentLevel)].get();
    // A missing level leaves the lists as the scene set them.
    if (level) {
        lotCars = level->lotCars;
        loopInTrack = level->loopInTrack;
        vehicleWaypoints = level->vehicleWaypoints;
        lotVehicleWaypoints = level->lotVehicleWaypoints;
    }
    sort_queue();
    // Whatever roots the scene had switched on, only the chosen one stays active; if it is
    // missing, all go off.
    for (const auto& l : levels)
        if (ClearLotLevel* root = l.get(); root && root != level) root->game_object().set_active(false);
    if (level) level->game_object().set_active(true);
}

// Empty handles go first because CarExit uses the remaining entries without a test. The lowest ID
// ends up at the front, which is the car CarExit removes; equal IDs keep their listed order.
void LotManager::sort_queue() {
    lotCars.erase(std::remove_if(lotCars.begin(), lotCars.end(), [](const Handle<LotVehicle>& c) { return !c; }), lotCars.end());
    std::stable_sort(lotCars.begin(), lotCars.end(),
                     [](const Handle<LotVehicle>& a, const Handle<LotVehicle>& b) {
                         const LotVehicle* x = a.get();
                         const LotVehicle* y = b.get();
                         return x && y && x->ID < y->ID;
                     });
}

void LotManager::OnPointerFunction(int status) { isTapped = status != 0; }

// Expects the leaving car at the front with its ID already at -1, as LotVehicle::update arranges.
// Take IDs 0, 1 and 2, where 1 and 2 both follow 0: the first leaves as -1, the others become 0
// and 1, and the new 1, still aimed at the car that left, is pointed at the new 0.
void LotManager::CarExit() {
    if (lotCars.empty()) return;
    if (LotVehicle* leaving = lotCars.front().get()) leaving->ChangeMat(exitMat);
    lotCars.erase(lotCars.begin());
    if (AudioSource* sfx = sfxAudioSource.get(); sfx && !carExit.empty()) sfx->play_one_shot(carExit);
    if (lotCars.empty()) {
        if (AudioSource* a = audioSource.get()) a->stop();
        // With the queue empty, the loop below does nothing and the next test returns.
        start_routine(CompleteSequence());
    }
    for (const auto& c : lotCars) c->ID -= 1;
    if (lotCars.empty()) return;
    GameObject* front = &lotCars.front()->game_object();
    for (const auto& c : lotCars) {
        // The front car steers by the exit path, so its target is left alone.
        if (c->ID < 1) continue;
        GameObject* t = c->target.get();
        LotVehicle* followed = t ? t->get_component<LotVehicle>() : nullptr;
        if (followed && followed->ID == -1) c->target = Handle<GameObject>(front);
    }
}

// Numbers the queue outward from the middle car, odd numbers towards lower indexes and even ones
// towards higher. With 5 cars, index 2 gets 0, indexes 1 and 0 get 1 and 3, and indexes 3 and 4
// get 2 and 4. Each car follows its neighbour on the side of the middle.
void LotManager::SetIDs() {
    const int n = static_cast<int>(lotCars.size());
    if (n == 0) return;
    const int mid = n / 2;
    auto car = [&](int i) { return lotCars[static_cast<size_t>(i)].get(); };
    if (LotVehicle* m = car(mid)) {
        m->ID = 0;
        m->target.reset();
    }
    int number = 1;
    for (int i = mid - 1; i >= 0; --i, number += 2)
        if (LotVehicle* c = car(i)) {
            c->ID = number;
            c->target = car(i + 1) ? Handle<GameObject>(&car(i + 1)->game_object()) : Handle<GameObject>();
        }
    number = 2;
    for (int i = mid + 1; i < n; ++i, number += 2)
        if (LotVehicle* c = car(i)) {
            c->ID = number;
            c->target = car(i - 1) ? Handle<GameObject>(&car(i - 1)->game_object()) : Handle<GameObject>();
        }
    // Brings the middle car, now ID 0, to the front where CarExit takes cars from.
    sort_queue();
}

void LotManager::set_music_object(bool on) {
    if (AudioSource* m = BGM.get()) m->game_object().set_active(on);
}

Routine LotManager::CompleteSequence() {
    level_event("clearlot_level_complete", currentLevel + 1);
    // A crash during this wait sets failFlag, and the test below then cancels the payout.
    co_await wait_realtime(2.0);
    if (isLevelFailed || failFlag) co_return;
    completed_ = true;
    // The game may have been paused during the wait, so the clock is started and the pause panel
    // hidden.
    app().time().time_scale = 1.0f;
    show(UI.pausePanel, false);
    set_music_object(false);
    if (AudioSource* sfx = sfxAudioSource.get(); sfx && !completeSound.empty()) sfx->play_one_shot(completeSound);
    if (AudioSource* a = audioSource.get()) a->pause();
    show(UI.levelComplete, true);
    SaveData& db = *databaseInstance;
    // Kept before the stored number moves on, because the bonus is worked out from it later. With
    // 5 levels, level 3 pays 300 coins and stores 4, while level 5 pays 500 and stores 1.
    completedLevel_ = db.ClearLotLevel;
    levelReward = completedLevel_ * 100;
    coinsRewardShown = std::to_string(levelReward);
    if (Text* t = UI.coinsReward.get()) t->set_text(coinsRewardShown);
    db.Coins += levelReward;
    if (db.ClearLotLevel < static_cast<int>(levels.size())) db.ClearLotLevel += 1;
    else db.ClearLotLevel = 1;
    Vela_SaveLoad::SaveProgress();
}

void LotManager::LevelFail() {
    // A crash after the level was already paid changes nothing; a second call neither.
    if (failFlag || completed_) return;
    // Set before the routine starts, so a completion still in its wait sees it.
    failFlag = true;
    start_routine(FailSequence());
}

// The waits run on real time: the interstitial comes 0.3 s after the panel and the adaptive banner
// 1 s later. The ads manager is looked up again after each wait.
Routine LotManager::FailSequence() {
    app().time().time_scale = 1.0f;
    show(UI.pausePanel, false);
    set_music_object(false);
    if (AudioSource* sfx = sfxAudioSource.get(); sfx && !failSound.empty()) sfx->play_one_shot(failSound);
    show(UI.levelFail, true);
    if (AudioSource* a = audioSource.get()) a->pause();
    level_event("clearlot_level_failed", currentLevel + 1);
    co_await wait_realtime(0.3);
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowInterstitial(PlaceholderName::OnFailed);
    co_await wait_realtime(1.0);
    if (MyAdsManager::Instance()) Vela_AdsManager::showAdaptiveBanner();
}

void LotManager::RrewardedInterCompleted() {
    // The offer pays once per completion, however often its event fires.
    if (!completed_ || bonusPaid_) {
        app().log().warning("Clear Lot bonus refused: " + std::string(completed_ ? "already paid" : "no completed level"));
        return;
    }
    bonusPaid_ = true;
    // The bonus equals the first reward, so the caption shows their sum while only the bonus is
    // added to the coins. For level 3, Coins grows by 300 and the counter is given 300 and 600.
    const int bonus = completedLevel_ * 100;
    levelReward = bonus;
    databaseInstance->Coins += bonus;
    coinsRewardShown = std::to_string(bonus * 2);
    if (Text* t = UI.coinsReward.get()) {
        if (DelayedCounter* counter = t->game_object().get_component<DelayedCounter>()) counter->StartCounting(bonus, bonus * 2);
        else t->set_text(coinsRewardShown);
    }
    Vela_SaveLoad::SaveProgress();
}

void LotManager::Pause() {
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowInterstitial(PlaceholderName::OnFailed);
    // A stopped clock also makes HoldArea refuse new presses until Resume.
    app().time().time_scale = 0.0f;
    if (AudioSource* m = BGM.get()) m->pause();
    show(UI.pausePanel, true);
}

void LotManager::Resume() {
    app().time().time_scale = 1.0f;
    if (AudioSource* m = BGM.get()) m->play();
    show(UI.pausePanel, false);
}

void LotManager::on_application_pause(bool paused) {
    // The release may not arrive while the game is away, so the hold is dropped here.
    isTapped = false;
    AudioSource* a = audioSource.get();
    if (!a) return;
    // The ambience comes back with the game while the level is still being played.
    if (paused || completed_ || failFlag || lotCars.empty()) a->pause();
    else a->unpause();
}

// Completion has already moved the stored number on, so the Clear Lot scene, loaded again, starts
// the next level; after a failure the number is unchanged and the same level repeats.
void LotManager::NextLevel() { RestartLevel(); }

void LotManager::RestartLevel() { start_routine(LoadScene(enum_name(nextScene))); }

void LotManager::MainMenu() { start_routine(LoadScene(enum_name(prevScene))); }

void LotManager::set_fill(float amount) {
    fillShown = amount;
    if (Image* img = UI.fillBar.get()) img->set_fill_amount(amount);
}

// The name is taken by value because the coroutine outlives the caller's temporary string.
Routine LotManager::LoadScene(std::string name) {
    if (loading_) co_return;  // one load at a time, however often the buttons are pressed
    loading_ = true;
    app().time().time_scale = 1.0f;
    if (MyAdsManager::Instance()) {
        Vela_AdsManager::HideBanner();
        Vela_AdsManager::hideAdaptiveBanner();
    }
    show(UI.loadingPanel, true);
    set_fill(0.0f);
    co_await wait_realtime(2.0);
    sceneOpr = app().scenes().load_async(name);
    // When no load could be started, the flag and the panel are reset so that the buttons work
    // again.
    if (!sceneOpr) {
        loading_ = false;
        show(UI.loadingPanel, false);
        co_return;
    }
    // Progress 0.5 fills half the bar, and anything above 0.8 fills it all. loading_ stays set
    // after the loop, so no second load can start while the scenes change.
    while (sceneOpr->progress < 0.98f && !sceneOpr->is_done) {
        set_fill(sceneOpr->progress > 0.8f ? 1.0f : sceneOpr->progress);
        co_await next_frame();
    }
}

}  // namespace sy
