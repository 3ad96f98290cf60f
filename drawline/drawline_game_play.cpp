/*
 * Runs one attempt at a level as a set of coroutines. StartSequence loads progress if needed,
 * chooses the level and switches on its objects. The trigger zones then settle the attempt through
 * ClaimOutcome and call Finish or OnFailed, which start CompleteSequence or FailSequence once.
 * Winning advances the level and coins in the record behind DataBaseInstance, and outside debug
 * mode the next StartSequence reads the level from there. Restart, Next and MainMenu leave through
 * LoadScene. currentLevel counts from 0, while DrawLineLevel and the analytics names count from 1.
 */
#include "drawline/drawline_game_play.hpp"

#include "ads/analytics_logger.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "drawline/car_controller.hpp"
#include "drawline/lines_drawer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
struct DrawlineClassState {
    Handle<Drawline_GamePlay> instance;
};

// The number is joined straight to the stem, so level 3 gives "drawline_mode_level_started3".
std::string level_event(const char* stem, int n) { return stem + std::to_string(n); }
}  // namespace

void DrawLineUI::describe(Describer<DrawLineUI, DrawLineUI>& d) {
    d.field("handPointer", &DrawLineUI::handPointer)
        .field("pausePanel", &DrawLineUI::pausePanel)
        .field("completePanel", &DrawLineUI::completePanel)
        .field("failedPanel", &DrawLineUI::failedPanel)
        .field("loading", &DrawLineUI::loading)
        .field("fillbar", &DrawLineUI::fillbar)
        .field("levelText", &DrawLineUI::levelText)
        .field("coinsText", &DrawLineUI::coinsText);
}

void DrawLine_Sound::describe(Describer<DrawLine_Sound, DrawLine_Sound>& d) {
    d.field("marker", &DrawLine_Sound::marker)
        .field("confeti", &DrawLine_Sound::confeti)
        .field("Win", &DrawLine_Sound::Win)
        .field("failed", &DrawLine_Sound::failed)
        .field("audioSource", &DrawLine_Sound::audioSource);
}

void Drawline_GamePlay::describe(Describe<Drawline_GamePlay>& d) {
    d.field("mainMenu", &Drawline_GamePlay::mainMenu)
        .field("debugLevel", &Drawline_GamePlay::debugLevel)
        .field("UI", &Drawline_GamePlay::UI)
        .field("Sfx", &Drawline_GamePlay::Sfx)
        .field("playerCar", &Drawline_GamePlay::playerCar)
        .field("externalCar", &Drawline_GamePlay::externalCar)
        .field("linesDrawer", &Drawline_GamePlay::linesDrawer)
        .field("Levels", &Drawline_GamePlay::Levels)
        .field("isDebug", &Drawline_GamePlay::isDebug)
        .op("Pause", &Drawline_GamePlay::Pause)
        .op("Resume", &Drawline_GamePlay::Resume)
        .op("Restart", &Drawline_GamePlay::Restart)
        .op("Next", &Drawline_GamePlay::Next)
        .op("MainMenu", &Drawline_GamePlay::MainMenu)
        .op("OnFailed", &Drawline_GamePlay::OnFailed)
        .op("RewardedInterReward", &Drawline_GamePlay::RewardedInterReward)
        .op("Finish", &Drawline_GamePlay::Finish);
}

// The handle lives in the App's state, not in a global. The result is null without an app or a
// registered controller, so callers test it.
Drawline_GamePlay* Drawline_GamePlay::instance() {
    App* app = App::current_or_null();
    return app ? app->state<DrawlineClassState>().instance.get() : nullptr;
}

void Drawline_GamePlay::start() {
    auto& cls = app().state<DrawlineClassState>();
    if (!cls.instance) cls.instance = this;
    delay0_1 = 0.1f;
    start_routine(StartSequence());
}

void Drawline_GamePlay::on_destroy() {}

void Drawline_GamePlay::set_text(const Handle<GameObject>& target, const std::string& text, std::string& shown) {
    shown = text;
    if (GameObject* g = target.get())
        if (Text* t = g->get_component<Text>()) t->set_text(text);
}

void Drawline_GamePlay::set_fill(float amount) {
    fillAmount = amount;
    if (GameObject* g = UI.fillbar.get())
        if (Image* img = g->get_component<Image>()) img->set_fill_amount(amount);
}

Routine Drawline_GamePlay::StartSequence() {
    gameManager = &GameManager::Instance();
    DataBaseInstance = &SaveData::Instance();
    set_fill(1.0f);
    if (GameObject* l = UI.loading.get()) l->set_active(true);
    co_await wait_seconds(delay0_1);

    // Loading has to come before the level choice below, which reads DrawLineLevel. The flag sits
    // in GameManager, so the load is skipped while it stays set.
    if (!gameManager->Initialized) InitializeGame();
    if (isDebug) {
        gameManager->currentDrawLineLevel = debugLevel;
        // A debug run gets a fresh record owned by this controller, so the level step and coins
        // written by CompleteSequence land there and not in SaveData::Instance().
        debugRecord_ = std::make_unique<SaveData>();
        DataBaseInstance = debugRecord_.get();
    } else {
        // A record at level 5 plays index 4, and n below turns that back into 5.
        gameManager->currentDrawLineLevel = DataBaseInstance->DrawLineLevel - 1;
    }
    set_text(UI.levelText, "Level " + std::to_string(DataBaseInstance->DrawLineLevel), levelTextShown);
    currentLevel = gameManager->currentDrawLineLevel;
    const int n = currentLevel + 1;
    AnalyticsLogger::Event(level_event("drawline_mode_level_started", n), level_event("drawline_mode_level_started", n), std::to_string(n));

    if (GameObject* hand = UI.handPointer.get()) hand->set_active(currentLevel == 0);
    // A save from another build may name a level this one lacks; play the first rather than crash.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(Levels.size())) {
        app().log().error("Draw Line level index " + std::to_string(currentLevel) + " does not exist; playing level 1");
        currentLevel = 0;
        gameManager->currentDrawLineLevel = 0;
        DataBaseInstance->DrawLineLevel = 1;
    }
    // With an empty list the range check above still settles on index 0, which does not exist,
    // hence this test.
    if (!Levels.empty())
        if (GameObject* level = Levels[static_cast<size_t>(currentLevel)].get()) level->set_active(true);
    if (GameObject* car = playerCar.get()) car->set_active(true);
    if (currentLevel == 28)
        if (GameObject* second = externalCar.get()) second->set_active(true);

    co_await wait_seconds(delay0_1);
    Vela_AdsManager::ShowBanner();
    if (GameObject* l = UI.loading.get()) l->set_active(false);
}

void Drawline_GamePlay::InitializeGame() {
    // Loading falls back to a new record when there is no save file yet.
    Vela_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
}

// The first call fixes the outcome for good, and later calls only compare with it. After
// ClaimOutcome(true) has won, a second ClaimOutcome(true) still returns true, which lets the
// delayed Finish pass, while ClaimOutcome(false) returns false.
bool Drawline_GamePlay::ClaimOutcome(bool won) {
    if (outcome_ == Outcome::None) outcome_ = won ? Outcome::Won : Outcome::Lost;
    return outcome_ == (won ? Outcome::Won : Outcome::Lost);
}

bool Drawline_GamePlay::begin_outcome(bool won) {
    if (!ClaimOutcome(won)) {
        app().log().warning(std::string("Draw Line: the level was ") + (won ? "lost" : "won") + " first; the " +
                            (won ? "finish" : "failure") + " is ignored");
        return false;
    }
    // A repeated claim of the same outcome succeeds, so this separate flag is what stops a second
    // Finish from paying the reward again.
    if (outcome_shown_) return false;
    outcome_shown_ = true;
    return true;
}

void Drawline_GamePlay::Finish() {
    if (begin_outcome(true)) start_routine(CompleteSequence());
}

Routine Drawline_GamePlay::CompleteSequence() {
    const int n = currentLevel + 1;
    AnalyticsLogger::Event(level_event("drawLine_mode_level_complete", n), level_event("drawLine_mode_level_complete", n), std::to_string(n));
    SaveData& db = *DataBaseInstance;
    // Moves the record on before it is saved, wrapping after the last level: with 30 levels, 29
    // becomes 30 and 30 becomes 1.
    if (db.DrawLineLevel < static_cast<int>(Levels.size())) db.DrawLineLevel += 1;
    else db.DrawLineLevel = 1;
    if (GameObject* car = playerCar.get()) car->set_active(false);
    if (GameObject* panel = UI.completePanel.get()) panel->set_active(true);
    // The reward grows with the level: index 4, level 5, pays 500.
    levelReward = (currentLevel + 1) * 100;
    set_text(UI.coinsText, std::to_string(levelReward), coinsTextShown);
    db.Coins += levelReward;
    co_await wait_seconds(delay0_1);
    Vela_SaveLoad::SaveProgress();
    co_await wait_realtime(0.5);
    PlaySound(Sfx.Win);
}

// Doubles a reward that CompleteSequence has already paid once, so only one more levelReward is
// added. On level 3 the counter runs from 300 to 600 and the record gains the second 300. Before
// CompleteSequence has set levelReward it is 0 and nothing is gained.
void Drawline_GamePlay::RewardedInterReward() {
    if (GameObject* coins = UI.coinsText.get())
        if (DelayedCounter* counter = coins->get_component<DelayedCounter>()) counter->StartCounting(levelReward, levelReward * 2);
    coinsTextShown = std::to_string(levelReward * 2);
    if (DataBaseInstance) DataBaseInstance->Coins += levelReward;
    Vela_SaveLoad::SaveProgress();
}

void Drawline_GamePlay::OnFailed() {
    if (begin_outcome(false)) start_routine(FailSequence());
}

// Leaves the save record untouched, so a restart after a failure picks the same level.
Routine Drawline_GamePlay::FailSequence() {
    PlaySound(Sfx.failed);
    const int n = currentLevel + 1;
    AnalyticsLogger::Event(level_event("drawLine_mode_level_failed", n), level_event("drawLine_mode_level_failed", n), std::to_string(n));
    co_await wait_seconds(delay0_1);
    if (GameObject* panel = UI.failedPanel.get()) panel->set_active(true);
    if (GameObject* car = playerCar.get()) car->set_active(false);
    co_await wait_seconds(delay0_1);
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowInterstitial(PlaceholderName::OnFailed);
    co_await wait_realtime(1.0);
    if (MyAdsManager::Instance()) Vela_AdsManager::showAdaptiveBanner();
}

void Drawline_GamePlay::PlaySound(const std::string& clip) {
    if (AudioSource* a = Sfx.audioSource.get(); a && !clip.empty()) a->play_one_shot(clip);
}

AudioSource* Drawline_GamePlay::car_engine_sound() const {
    GameObject* car = playerCar.get();
    return car ? car->get_component<AudioSource>() : nullptr;
}

// Only the drawer's handle is cleared; the line object itself is not destroyed here.
void Drawline_GamePlay::drop_current_line() {
    if (LinesDrawer* d = linesDrawer.get()) d->currentLine.reset();
}

void Drawline_GamePlay::Pause() {
    if (MyAdsManager::Instance()) Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    if (GameObject* p = UI.pausePanel.get()) p->set_active(true);
    isPaused = true;
    drop_current_line();
    if (AudioSource* s = car_engine_sound()) s->pause();
    app().time().time_scale = 0.0f;
}

void Drawline_GamePlay::Resume() {
    app().time().time_scale = 1.0f;
    isPaused = false;
    drop_current_line();
    GameObject* car = playerCar.get();
    CarController* cc = car ? car->get_component<CarController>() : nullptr;
    // The engine sound returns only for a car with forceInput set; otherwise it stays silent after
    // the pause.
    if (cc && cc->forceInput)
        if (AudioSource* s = car_engine_sound()) s->play();
    if (GameObject* p = UI.pausePanel.get()) p->set_active(false);
}

// Nothing in this class sets outcome_ back to None, so a new attempt depends on the scene, and
// with it the controller, being created afresh.
void Drawline_GamePlay::Restart() { start_routine(LoadScene(app().scenes().active_name())); }

void Drawline_GamePlay::Next() {
    GameManager& gm = GameManager::Instance();
    if (gm.currentDrawLineLevel < static_cast<int>(Levels.size())) gm.currentDrawLineLevel += 1;
    else gm.currentDrawLineLevel = 1;
    Restart();
}

void Drawline_GamePlay::MainMenu() { start_routine(LoadScene(enum_name(mainMenu))); }

// The name is taken by value so that it lives in the coroutine across the wait; a reference to a
// caller's temporary could dangle before load_async uses it.
Routine Drawline_GamePlay::LoadScene(std::string name) {
    if (MyAdsManager::Instance()) {
        Vela_AdsManager::hideAdaptiveBanner();
        Vela_AdsManager::HideBanner();
    }
    // The player can leave from the pause panel without passing through Resume, so the 0 set by
    // Pause is undone here.
    app().time().time_scale = 1.0f;
    set_fill(0.0f);
    if (GameObject* l = UI.loading.get()) l->set_active(true);
    co_await wait_seconds(delay0_1);
    std::shared_ptr<AsyncLoad> load = app().scenes().load_async(name);
    if (!load) co_return;
    while (load->progress < 0.98f && !load->is_done) {
        // The bar follows the progress up to 0.9 and then jumps to full: 0.5 shows as 0.5, 0.93 as
        // 1.
        set_fill(load->progress > 0.9f ? 1.0f : load->progress);
        co_await next_frame();
    }
}

}  // namespace sy
