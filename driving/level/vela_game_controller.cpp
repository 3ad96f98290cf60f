/*
 * Runs one driving level from scene load to outcome. A staged coroutine turns on the chosen level
 * and its car, then a cut-scene or a quick retry leads into the countdown, whose callback starts
 * the run's clock. Reaching an outcome goes through OnLevelCheck, which reads GameStatus, so a
 * loss must be marked "Loose" before that call. OnLevelStatus then times the run, shows the
 * matching card, pays and saves. Mode, level and status live in GameManager, and a pending retry
 * lives in the App's state, so both carry over to the controller that starts after a scene reload.
 */
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/run_recorder.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "ads/analytics_logger.hpp"
#include "core/best_times.hpp"
#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "driving/level/driving_random.hpp"
#include "driving/race/opponent_selection.hpp"
#include "driving/race/race_results.hpp"
#include "core/delayed_counter.hpp"
#include "core/game_manager.hpp"
#include "core/helper.hpp"
#include "core/level_load_failed.hpp"
#include "core/royal_item_displayer.hpp"
#include "core/save_data.hpp"
#include "core/screen_fader.hpp"
#include "core/star_fx_controller.hpp"
#include "core/strict_fields.hpp"
#include "core/vela_save_load.hpp"
#include "driving/free_roam/free_roam_level.hpp"
#include "driving/level/level_area.hpp"
#include "driving/level/race_start_count_down.hpp"
#include "driving/track/track_level.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

// The quoted names are plain strings, independent of the C++ members, so renaming a member does
// not rename what is registered here.
void Objectives_Info::describe(Describer<Objectives_Info, Objectives_Info>& d) {
    d.field("FinishPoint", &Objectives_Info::FinishPoint).field("Instruction", &Objectives_Info::Instruction);
}

void Level_Data::describe(Describer<Level_Data, Level_Data>& d) {
    d.field("LevelObject", &Level_Data::LevelObject)
        .field("playerSpawnPoint", &Level_Data::playerSpawnPoint)
        .field("Objectives", &Level_Data::Objectives)
        .field("GiveReward", &Level_Data::GiveReward)
        .field("coinsReward", &Level_Data::coinsReward);
}

void Game_Dialogues::describe(Describer<Game_Dialogues, Game_Dialogues>& d) {
    d.field("megaRampMode_LevelComplete", &Game_Dialogues::megaRampMode_LevelComplete)
        .field("gtStuntsMode_LevelComplete", &Game_Dialogues::gtStuntsMode_LevelComplete)
        .field("challengeMode_LevelComplete", &Game_Dialogues::challengeMode_LevelComplete)
        .field("HardModeLevelComplete", &Game_Dialogues::HardModeLevelComplete)
        .field("ParkingModeLevelComplete", &Game_Dialogues::ParkingModeLevelComplete)
        .field("FinalComplete", &Game_Dialogues::FinalComplete)
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .field("ReasonObject", &Game_Dialogues::ReasonObject)
        .field("GameOverLogo", &Game_Dialogues::GameOverLogo)
        .field("GameOverText", &Game_Dialogues::GameOverText)
        .field("GameExit", &Game_Dialogues::GameExit)
        .field("PauseMenu", &Game_Dialogues::PauseMenu)
        .field("HelpScreen", &Game_Dialogues::HelpScreen)
        .field("Timer", &Game_Dialogues::Timer)
        .field("Timer_txt", &Game_Dialogues::Timer_txt)
        .field("InstructionText", &Game_Dialogues::InstructionText)
        .field("freeModeRewardIndicator", &Game_Dialogues::freeModeRewardIndicator)
        .field("pickedCoins", &Game_Dialogues::pickedCoins)
        .field("coinsTextMountainClimbMode", &Game_Dialogues::coinsTextMountainClimbMode)
        .field("timeTrialComplete", &Game_Dialogues::timeTrialComplete)
        .field("timeTrialTimeText", &Game_Dialogues::timeTrialTimeText)
        .field("timeTrialBestText", &Game_Dialogues::timeTrialBestText)
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .field("FillBar", &Game_Dialogues::FillBar)
        .field("pecentageText", &Game_Dialogues::pecentageText)
        .field("tipTextOnLoading", &Game_Dialogues::tipTextOnLoading)
        .field("tips", &Game_Dialogues::tips);
}

void SFX_Objects::describe(Describer<SFX_Objects, SFX_Objects>& d) {
    d.field("sfxMixerGroup", &SFX_Objects::sfxMixerGroup)
        .field("voiceOverMixerGroup", &SFX_Objects::voiceOverMixerGroup)
        .field("mixer", &SFX_Objects::mixer)
        .field("LevelStartVoiceOverSFX", &SFX_Objects::LevelStartVoiceOverSFX)
        .field("BGMusicLoops", &SFX_Objects::BGMusicLoops)
        .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .field("LevelCompleteVoiceOvers", &SFX_Objects::LevelCompleteVoiceOvers)
        .field("LevelFailedVoiceOvers", &SFX_Objects::LevelFailedVoiceOvers)
        .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .field("CountDown", &SFX_Objects::CountDown)
        .field("bgSource", &SFX_Objects::bgSource);
}

void GameOver::describe(Describer<GameOver, GameOver>& d) { d.field("Icon", &GameOver::Icon).field("Reason", &GameOver::Reason); }

// Fields and callable operations are registered under literal strings, odd spellings included. A
// caller that uses such a name depends on the string, so a method renamed in C++ should keep its
// old string here.
void Vela_GameController::describe(Describe<Vela_GameController>& d) {
    d.inherit<GameControllerBase>()
        .field("PreviousScene", &Vela_GameController::PreviousScene)
        .field("NextScene", &Vela_GameController::NextScene)
        .field("Game_Elements", &Vela_GameController::Game_Elements)
        .field("SFX_Elements", &Vela_GameController::SFX_Elements)
        .field("allPlayers", &Vela_GameController::allPlayers)
        .field("megaRampPlayableLevels", &Vela_GameController::megaRampPlayableLevels)
        .field("gtStuntsPlayableLevels", &Vela_GameController::gtStuntsPlayableLevels)
        .field("challengePlayableLevels", &Vela_GameController::challengePlayableLevels)
        .field("hardPlayableLevels", &Vela_GameController::hardPlayableLevels)
        .field("parkinPlayableLevels", &Vela_GameController::parkinPlayableLevels)
        .field("MegaRampLevelParent", &Vela_GameController::MegaRampLevelParent)
        .field("GtLevelsParent", &Vela_GameController::GtLevelsParent)
        .field("ChallegeLevelsParent", &Vela_GameController::ChallegeLevelsParent)
        .field("HardLevelsParent", &Vela_GameController::HardLevelsParent)
        .field("ParkingLevelsParent", &Vela_GameController::ParkingLevelsParent)
        .field("megaRampLevels", &Vela_GameController::megaRampLevels)
        .field("gtStuntsLevels", &Vela_GameController::gtStuntsLevels)
        .field("ChallegeLevels", &Vela_GameController::ChallegeLevels)
        .field("HardLevels", &Vela_GameController::HardLevels)
        .field("parkingLevels", &Vela_GameController::parkingLevels)
        .field("ReasonBased", &Vela_GameController::ReasonBased)
        .field("States", &Vela_GameController::States)
        .field("GameWinDelay", &Vela_GameController::GameWinDelay)
        .field("GameLooseDelay", &Vela_GameController::GameLooseDelay)
        .field("ParkingGameWinDelay", &Vela_GameController::ParkingGameWinDelay)
        .field("ParkingGameLooseDelay", &Vela_GameController::ParkingGameLooseDelay)
        .field("parkingEnvironments", &Vela_GameController::parkingEnvironments)
        .field("lifeSprites", &Vela_GameController::lifeSprites)
        .field("parkingPanel", &Vela_GameController::parkingPanel)
        .field("parkingFill", &Vela_GameController::parkingFill)
        .field("allCutscenes", &Vela_GameController::allCutscenes)
        .field("vehicleCam", &Vela_GameController::vehicleCam)
        .field("vehicleCanvas", &Vela_GameController::vehicleCanvas)
        .field("CountLights", &Vela_GameController::CountLights)
        .field("Hud", &Vela_GameController::Hud)
        .field("skipButton", &Vela_GameController::skipButton)
        .field("PickUpCoinBar", &Vela_GameController::PickUpCoinBar)
        .field("countDownRefScript", &Vela_GameController::countDownRefScript)
        .field("levels_array", &Vela_GameController::levels_array)
        .field("freeModeLevels", &Vela_GameController::freeModeLevels)
        .op("onCutScenceComplete", &Vela_GameController::onCutScenceComplete)
        .op("onskipClick", &Vela_GameController::onskipClick)
        .op("ShowInstruction", &Vela_GameController::ShowInstruction)
        .op("PauseGame", &Vela_GameController::PauseGame)
        .op("ResumeGame", &Vela_GameController::ResumeGame)
        .op("RetryLevel", &Vela_GameController::RetryLevel)
        .op("WatchReplay", &Vela_GameController::WatchReplay)
        .op("ToggleGhosts", &Vela_GameController::ToggleGhosts)
        .op("NextLevel", &Vela_GameController::NextLevel)
        .op("MainMenu", &Vela_GameController::MainMenu)
        .op("ResetPlayerCar", &Vela_GameController::ResetPlayerCar)
        .op("RepositionPlayer", &Vela_GameController::RepositionPlayer)
        .op("OnStarCatched", &Vela_GameController::OnStarCatched)
        .op("OnCoinPicked", &Vela_GameController::OnCoinPicked)
        .op("unlockCarTestDriveCar", &Vela_GameController::unlockCarTestDriveCar)
        .op("OpenURL", &Vela_GameController::OpenURL)
        .op("twoXReward", &Vela_GameController::twoXReward);
}

namespace {
// State that must outlast a controller. A retry reloads the scene and a new controller starts, so
// whatever the old one wants to pass on has to sit here and not in a member.
struct ControllerStatics {
    Handle<GameObject> lastSpawnPoint;
    // Set by RetryLevel, taken by the next controller that starts: the scene, mode and level being retried.
    struct Retry {
        // Compared with the active scene's name when the next controller starts; a difference
        // turns the retry into a normal first start.
        std::string scene;
        GameMode mode = GameMode::MegaRamp;
        int level = 0;
        std::string checkpoint;  // the checkpoint to go on from ("Checkpoint N" of the level), or empty
    };
    // Empty when no retry is pending. start() exchanges it for an empty value, so one request
    // serves at most one start.
    std::optional<Retry> retry;
};
ControllerStatics& statics() { return App::current().state<ControllerStatics>(); }

// Does nothing when the handle has no object, which lets the callers pass optional scene objects
// without checking each of them first.
void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->set_active(on);
}

// Returns a pointer into the caller's vector, valid while that vector is not changed, or null when
// it is empty. The empty check has to come first: the distribution includes its upper bound, size
// - 1, and that would wrap for size 0. Three entries give an index from 0 to 2.
template <class T>
T* pick(std::vector<T>& v, App& app) {
    if (v.empty()) return nullptr;
    std::uniform_int_distribution<size_t> d(0, v.size() - 1);
    return &v[d(app.state<std::mt19937>())];
}

Camera* camera_in(const Handle<GameObject>& rig) {
    GameObject* g = rig.get();
    return g ? g->get_component_in_children<Camera>(true) : nullptr;
}

// Switches the Camera component and leaves the rig object itself active, so SpawnPlayer can still
// reach the rig's ChaseCamera and give it a target.
void set_camera_on(const Handle<GameObject>& rig, bool on) {
    if (Camera* c = camera_in(rig)) c->set_enabled(on);
}

GameObject* find_below(GameObject* parent, const std::string& name) { return Helper::FindChildByName(parent, name); }

// A tap, a click, any key but the back key (which pauses) or any pad button but Start and B this frame.
bool skip_pressed(const Input& in) {
    // A touch counts in the frame it begins. A finger still resting on the screen from an earlier
    // menu does not skip.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) return true;
    if (in.get_mouse_button_down(0)) return true;
    // Both names of the back key are passed over here, because that key belongs to the pause menu.
    for (const std::string& k : in.keys_down())
        if (k != "Escape" && k != "ACBack") return true;
    for (const std::string& b : in.pad_buttons_down())
        if (b != "start" && b != "b") return true;
    return false;
}

// A run's time as the HUD clock shows it: minutes, seconds and hundredths ("01:07.25").
std::string lap_time(float seconds) { return BestTimes::ClockText(seconds); }
}  // namespace

// Hands out a reference, so the caller can set the respawn point as well as read it. Its get() is
// tested for null before each use in this controller.
Handle<GameObject>& Vela_GameController::lastSpawnPoint() { return statics().lastSpawnPoint; }
// The garage's test-drive offer sets these through the shared controller base.
bool& Vela_GameController::isRewardedPlayer() { return GameControllerBase::isRewardedPlayer(); }
int& Vela_GameController::rewaredPlayer() { return GameControllerBase::rewaredPlayer(); }

// ---------------------------------------------------------------------------------------------- set-up

void Vela_GameController::start() {
    app().time().target_frame_rate = 60;
    GameManager& gm = GameManager::Instance();
    // An outcome left from the previous run would stop the progress and the time-trial clock in
    // update(), and a stale "Loose" would make OnLevelCheck treat a win as a loss.
    gm.GameStatus.reset();
    // Every attempt (a start, a retry, the next level) begins with all its lives.
    gm.playerLifeParkingMode = 0;
    gm.oneTimeTrigger = true;
    // PauseGame leaves the scale at 0. A restart from the pause menu must undo that before the
    // set-up coroutine reaches its first scaled wait.
    app().time().time_scale = 1.0f;
    // The parking scene holds parking levels only. Opened first (no menu chose a mode) it would otherwise play
    // the stunt mode's empty level list with a cut-scene and no level around the car.
    if (app().scenes().active_name() == "ParkingMode" && gm.currentGameMode != GameMode::Parking) {
        app().log().warning("Vela_GameController: the parking scene plays the Parking mode");
        // Done before the retry check below, since that check compares this mode with the stored
        // one.
        gm.currentGameMode = GameMode::Parking;
    }
    // A retry of the same level skips the opening cut-scene and runs the short countdown; a retry that finds
    // another scene, mode or level (the menus changed them in between) starts as a first start.
    std::optional<ControllerStatics::Retry> retry = std::exchange(statics().retry, std::nullopt);
    // All three must match. A retry stored for level 4 is dropped if the menus have moved on to
    // level 5, and the cut-scene then plays as usual.
    quickStart_ = retry && retry->scene == app().scenes().active_name() && retry->mode == gm.currentGameMode &&
                  retry->level == gm.CurrentLevel;
    // Left as it was when the start is not a quick one. An empty name means the start line.
    if (quickStart_) retryCheckpoint_ = retry->checkpoint;
    // A replay starts as a retry does; the recorded start state puts the car where the run began.
    if (RunRecorder::Playing(app())) {
        quickStart_ = true;
        // A checkpoint would move the car away from the place where the recording began.
        retryCheckpoint_.clear();
    }
    // OnLevelStatus and WatchReplay look for the recorder on this same object. The test keeps a
    // scene that already carries one from getting a second.
    if (!game_object().get_component<RunRecorder>()) game_object().add_component<RunRecorder>();
    start_routine(SetupSequence());
}

// Sets the level up in numbered stages behind the loading screen. The order matters: saved
// progress is read before SaveData is used, the effects source exists before it is looked up, and
// the level is active before a car is placed on its spawn point. Nine pauses of 0.2 s make about
// 1.8 s on a first start and add no delay on a retry.
Routine Vela_GameController::SetupSequence() {
    GameManager& gm = GameManager::Instance();
    // A retry keeps the steps but not their 0.2 s pauses: the player is back on the start line at once.
    const double step_wait = quickStart_ ? 0.0 : constantDelay;
    // 0
    show(Game_Elements.LoadingScreen, true);
    // Full while the stages run, then emptied at the end so that update() can fill it from zero
    // when the next scene loads.
    if (Image* bar = Game_Elements.FillBar.get()) bar->set_fill_amount(1.0f);
    co_await wait_seconds(step_wait);
    // 1
    if (!gm.Initialized) {
        // Loaded once per run of the game. Reading it again on a later scene start would replace
        // the values held in memory with those last written.
        Vela_SaveLoad::LoadProgress();
        gm.Initialized = true;
    }
    co_await wait_seconds(step_wait);
    // 2
    DataBaseInstance = &SaveData::Instance();
    // Undoes the audio pause that PauseGame sets, for a level restarted from the pause menu.
    AudioListener::set_pause(false);
    // Must run before the lookup on the next line, which searches for the object created here.
    CreateEffectsSource();
    if (GameObject* fx = app().find("FX_AudioSource")) FX_AudioSource = Handle<GameObject>(fx);
    // The music stays muted through the set-up and the cut-scene; BeginCountDown unmutes it.
    if (AudioSource* bg = SFX_Elements.bgSource.get()) bg->mute = true;
    co_await wait_seconds(step_wait);
    // 3
    currentLevel = gm.CurrentLevel;
    co_await wait_seconds(step_wait);
    // 4
    app().time().time_scale = 1.0f;
    show(Game_Elements.freeModeRewardIndicator, false);
    for (auto* h : {&Game_Elements.megaRampMode_LevelComplete, &Game_Elements.challengeMode_LevelComplete,
                    &Game_Elements.gtStuntsMode_LevelComplete, &Game_Elements.HardModeLevelComplete, &Game_Elements.FinalComplete,
                    &Game_Elements.LevelFailed, &Game_Elements.GameExit, &Game_Elements.PauseMenu, &Game_Elements.HelpScreen,
                    &Game_Elements.timeTrialComplete})
        show(*h, false);
    co_await wait_seconds(step_wait);
    // 5
    show(Game_Elements.Timer, false);
    if (gm.currentGameMode == GameMode::TIME_TRIAL && megaRampLevels.empty()) app().log().log("No Levels Found!!!!!!!!!!!!");
    co_await wait_seconds(step_wait);
    // 6
    ActivateLevel();
    // A level whose file could not be built is not played: no cut-scene and countdown in an empty world.
    if (const std::string broken = BrokenLevelFile(); !broken.empty()) {
        // Leaving here means the last stage is never reached, so the failure screen has to take
        // the loading screen down itself.
        ShowLevelLoadFailed(broken);
        co_return;
    }
    co_await wait_seconds(step_wait);
    // 7
    for (auto* h : {&vehicleCanvas, &Hud, &skipButton, &CountLights, &PickUpCoinBar}) show(*h, false);
    co_await wait_seconds(step_wait);
    // 8
    AudioMixer* mixer = SFX_Elements.mixer.get();
    VehicleSettings& vs = VehicleSettings::of(app());
    if (gm.currentGameMode == GameMode::Parking) {
        // Parking sets the engine channel lower (-8) than the other modes do (-3). The mixer may
        // be missing, in which case the level is left alone.
        if (mixer) mixer->set_float("Engines", -8.0f);
        // A retry clears changeEnvironment and the next level sets it, so the surroundings stay
        // the same between attempts and may change between levels.
        EnableParkingEnvironments(gm.changeEnvironment);
        show(vehicleCanvas, true);
        // The settings object belongs to the App, not to this scene. Both branches therefore write
        // both flags, or a parking level could leave manual gears behind for a stunt level.
        vs.auto_gear = false;
        vs.auto_reverse = false;
        show(Hud, true);
        SpawnPlayer();
        // Parking has no cut-scene and no countdown, so this delayed routine gives the player
        // control. OnCountDownComplete does not run for it, and its levels are therefore not
        // timed.
        start_routine(AllowControlLater());
    } else {
        if (quickStart_) StartWithoutCutscene();
        else StartCutscene();
        vs.auto_gear = true;
        vs.auto_reverse = true;
        if (mixer) mixer->set_float("Engines", -3.0f);
    }
    if (AudioSource* bg = SFX_Elements.bgSource.get()) bg->volume = 0.0f;
    co_await wait_seconds(step_wait);
    // 9
    show(Game_Elements.LoadingScreen, false);
    if (Image* bar = Game_Elements.FillBar.get()) bar->set_fill_amount(0.0f);
    Vela_AdsManager::ShowBanner();
}

// Builds the shared source for one-shot effects under the scene's SFXController. Without that
// parent nothing is created, and DelayedClip plays nothing if no source of that name is found
// elsewhere.
void Vela_GameController::CreateEffectsSource() {
    GameObject* parent = app().find("SFXController");
    if (!parent) {
        app().log().warning("Vela_GameController: no SFXController in the scene");
        return;
    }
    AudioSource_Parent = Handle<GameObject>(parent);
    GameObject* fx = app().create_object("FX_AudioSource", parent);
    fx->local_position = glm::vec3(0.0f);
    fx->local_rotation = glm::quat(1, 0, 0, 0);
    auto* src = fx->add_component<AudioSource>();
    // Clips are passed to this source one at a time through play_one_shot, so it has nothing to
    // play on its own when created.
    src->playOnAwake = false;
    src->output = SFX_Elements.sfxMixerGroup;
    src->priority = 128;
}

// Returns the mode's own list by reference, unlike levels_array, which is a copy. Time trials fall
// to the default and share the mega ramp list, and free roam does too when the scene has no open
// map.
std::vector<Level_Data>& Vela_GameController::mode_levels() {
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::Hard: return HardLevels;
        case GameMode::GT_STUNTS: return gtStuntsLevels;
        case GameMode::Challege: return ChallegeLevels;
        case GameMode::Parking: return parkingLevels;
        case GameMode::FREE: return freeModeLevels.empty() ? megaRampLevels : freeModeLevels;
        default: return megaRampLevels;
    }
}

Level_Data* Vela_GameController::current_entry(std::vector<Level_Data>& list) {
    // Levels count from 1: in a list of five, level 5 is index 4, while 0 and 6 give null. The
    // lower bound is tested before the cast, because a negative number would turn into a huge
    // index.
    if (currentLevel < 1 || currentLevel > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(currentLevel - 1)];
}

// Finds the list of the current mode, corrects the level number against it, hides the level
// parents of the other modes, then turns on the chosen level and lets it fill in its own entry.
// BrokenLevelFile and the spawning code rely on the number and the entry settled here.
void Vela_GameController::ActivateLevel() {
    GameManager& gm = GameManager::Instance();
    struct Row {
        std::vector<Level_Data>* list;
        int count;
        // Parents of the other modes' levels, switched off so that their levels do not show beside
        // the chosen one.
        std::vector<Handle<GameObject>*> hide;
        const char* prefix;
    };
    // Stays empty for free roam and time trial, which have no parents to hide and no start event
    // to report.
    std::optional<Row> row;
    switch (gm.currentGameMode) {
        case GameMode::MegaRamp: row = Row{&megaRampLevels, megaRampPlayableLevels, {&HardLevelsParent, &GtLevelsParent, &ChallegeLevelsParent}, "megaramp_start_"}; break;
        case GameMode::Hard: row = Row{&HardLevels, hardPlayableLevels, {&MegaRampLevelParent, &GtLevelsParent, &ChallegeLevelsParent}, "hardmode_start_"}; break;
        case GameMode::GT_STUNTS: row = Row{&gtStuntsLevels, gtStuntsPlayableLevels, {&MegaRampLevelParent, &HardLevelsParent, &ChallegeLevelsParent}, "gt_stuntmode_start_"}; break;
        case GameMode::Challege: row = Row{&ChallegeLevels, challengePlayableLevels, {&MegaRampLevelParent, &HardLevelsParent, &GtLevelsParent}, "challegemode_start_"}; break;
        case GameMode::Parking: row = Row{&parkingLevels, parkinPlayableLevels, {}, "parkingmode_start_"}; break;
        // With 0 playable levels, NextLevel leaves for NextScene, and the final-level test in
        // OnLevelStatus cannot match, as a level number is at least 1.
        default: currentModePlayableLevels = 0; break;
    }
    // Free roam plays its open map when the scene has one.
    const bool free_map = gm.currentGameMode == GameMode::FREE && !freeModeLevels.empty();
    // A reference, so changes to an entry reach the mode's own list. Without a row or an open map
    // it refers to levels_array itself.
    std::vector<Level_Data>& list = row ? *row->list : free_map ? freeModeLevels : levels_array;
    if (currentLevel == 0 && !list.empty()) {
        // No level chosen yet in this run: the scene was opened first, without the menus.
        app().log().warning("Vela_GameController: no level chosen; playing level 1");
        currentLevel = 1;
        // GameManager is corrected together with the local copy. A later retry stores and compares
        // its number, and the two would otherwise disagree.
        gm.CurrentLevel = 1;
    } else if (currentLevel < 1 || currentLevel > static_cast<int>(list.size())) {
        // A level number outside the list (a stale or broken choice) plays level 1 instead of failing.
        app().log().error("Vela_GameController: level " + std::to_string(currentLevel) + " does not exist in this mode; playing level 1");
        // Asking for level 12 in a list of 10 ends up here and plays level 1.
        currentLevel = 1;
        gm.CurrentLevel = 1;
    }
    if (row) {
        levels_array = *row->list;
        currentModePlayableLevels = row->count;
        for (auto* h : row->hide) show(*h, false);
        // Level 3 of the mega ramp mode is reported as "megaramp_start_3".
        const std::string name = row->prefix + std::to_string(currentLevel);
        // Watching a replay is not a new attempt, so it is not counted as a start.
        if (!RunRecorder::Playing(app())) AnalyticsLogger::Event(name, name, "start");
    }
    // With no entries even level 1 has no index, so this return must come before the entry is
    // taken.
    if (list.empty()) return;
    Level_Data& entry = list[static_cast<size_t>(currentLevel - 1)];
    if (GameObject* level = entry.LevelObject.get()) {
        level->set_active(true);
        // A level built from a piece list brings its own spawn point, finish objective and reward.
        if (auto* track = level->get_component<TrackLevel>()) {
            track->fill_level_data(entry);
            // Progress along the track is measured against this line. A level without a track
            // gives no line here, and the fail card then keeps its own words unless progress is
            // known some other way.
            progress_.reset(&track->build().line);
        }
        if (auto* map = level->get_component<FreeRoamLevel>()) map->fill_level_data(entry);
        // Every level has a kill floor under its whole extent.
        if (!level->get_component<LevelArea>()) level->add_component<LevelArea>();
    }
    // The copy made above predates fill_level_data, which writes the entry in the mode's own list.
    // Copying again brings the spawn point, objectives and reward into levels_array.
    if (row) levels_array = *row->list;
    if (free_map) levels_array = freeModeLevels;
    if (!entry.Objectives.empty())
        if (Text* t = Game_Elements.InstructionText.get()) t->set_text(entry.Objectives.front().Instruction);
}

// Returns a label for the track or map file whose level reports that it was not built, or an empty
// string when there is nothing to report. It reads levels_array, so it belongs after ActivateLevel
// has refreshed that copy.
std::string Vela_GameController::BrokenLevelFile() {
    Level_Data* entry = current_entry(levels_array);
    GameObject* level = entry ? entry->LevelObject.get() : nullptr;
    // An entry without a level object has no file to blame and gives the empty result too.
    if (!level) return {};
    if (const auto* track = level->get_component<TrackLevel>(); track && !track->built()) return file_label(track->file, true);
    if (const auto* map = level->get_component<FreeRoamLevel>(); map && !map->built()) return file_label(map->file, true);
    return {};
}

// Clears the driving screens and shows the failure message. The car has not been spawned at this
// point, so the one way on is the scene load in the callback.
void Vela_GameController::ShowLevelLoadFailed(const std::string& file) {
    show(Game_Elements.LoadingScreen, false);
    for (auto* h : {&vehicleCanvas, &Hud, &skipButton, &CountLights, &PickUpCoinBar}) show(*h, false);
    // Back to where the level was chosen: the level grid of the level modes, the menus otherwise.
    const GameMode mode = GameManager::Instance().currentGameMode;
    const bool grid = mode == GameMode::MegaRamp || mode == GameMode::Hard || mode == GameMode::GT_STUNTS ||
                      mode == GameMode::Challege || mode == GameMode::Parking;
    const std::string back = grid ? scene_name(Scenes::LevelSelection) : scene_name(PreviousScene);
    // The callback runs later, on the player's press. It holds a handle and checks it, since a raw
    // this pointer could outlive the controller.
    Handle<Vela_GameController> self(this);
    LevelLoadFailed::Show(app(), file, [self, back] {
        if (Vela_GameController* c = self.get()) c->load_scene(back);
    });
}

// Makes a copy of a car from allPlayers and records it as the current player. Returns null, and
// leaves the player as it was, when the list is empty or the chosen entry has no object.
GameObject* Vela_GameController::spawn_car(int index, GameObject* parent, const glm::vec3& pos, const glm::quat& rot) {
    if (allPlayers.empty()) {
        app().log().error("Vela_GameController: no vehicles in allPlayers");
        return nullptr;
    }
    // A car number outside the list, such as 9 with eight cars, falls back to car 0 so that the
    // level can still be played.
    if (index < 0 || index >= static_cast<int>(allPlayers.size())) {
        app().log().error("Vela_GameController: vehicle " + std::to_string(index) + " does not exist; using vehicle 0");
        index = 0;
    }
    GameObject* original = allPlayers[static_cast<size_t>(index)].get();
    if (!original) return nullptr;
    GameObject* car = app().instantiate(*original, pos, rot, parent);
    // The original may be kept switched off in the scene, and the copy has to be active whatever
    // the original's state.
    car->set_active(true);
    spawnedVehicle_ = index;
    player = Handle<GameObject>(car);
    if (auto* v = car->get_component<VehicleController>()) playerVehicle = Handle<VehicleController>(v);
    return car;
}

// Picks a random cut-scene, moves it to the level's start and attaches the player's car to it.
// Control passes on through onCutScenceComplete, called by the animation's end or by a skip.
void Vela_GameController::StartCutscene() {
    GameObject** chosen = nullptr;
    // Handles without an object are left out first, so the random choice cannot land on a missing
    // cut-scene. The pointer that pick returns refers into this local vector and is read at once.
    std::vector<GameObject*> scenes;
    for (auto& h : allCutscenes)
        if (h.get()) scenes.push_back(h.get());
    if (!scenes.empty()) chosen = pick(scenes, app());
    GameObject* cut = chosen ? *chosen : nullptr;
    currentCutscene = cut ? Handle<GameObject>(cut) : Handle<GameObject>();
    // The cut-scene plays where the level starts.
    if (cut)
        if (Level_Data* e = current_entry(mode_levels()))
            if (GameObject* sp = e->playerSpawnPoint.get()) {
                cut->set_position(sp->position());
                const glm::vec3 f = sp->forward();
                // Builds a rotation from three axes: right as up crossed with forward, then world
                // up, then forward. With forward (0,0,1), right is (1,0,0) and the result is no
                // rotation. It needs a forward that is not vertical, because the cross product
                // would be zero and could not be normalised.
                cut->set_rotation(glm::quat_cast(glm::mat3(glm::normalize(glm::cross(glm::vec3(0, 1, 0), f)), glm::vec3(0, 1, 0), f)));
            }
    int index = GameManager::Instance().CurrentPlayer;
    // A test drive replaces the chosen car for one start. Clearing the flag gives the player's own
    // car back on the next one.
    if (isRewardedPlayer()) {
        index = rewaredPlayer();
        isRewardedPlayer() = false;
    }
    // The first child of the cut-scene is the point that carries the car. As its parent it takes
    // the car along through the animation.
    GameObject* anchor = cut && cut->child_count() > 0 ? cut->child(0) : nullptr;
    if (anchor) spawn_car(index, anchor, anchor->position(), anchor->rotation());
    else spawn_car(index, nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The chase camera would compete with the cut-scene's own view; it comes back on when the
    // cut-scene ends.
    set_camera_on(vehicleCam, false);
    // Started after the car is attached, so the animation does not begin without it.
    if (cut) cut->set_active(true);
    // Set with or without a cut-scene, because onCutScenceComplete acts only while this is true
    // and the countdown depends on it.
    cutscenePlaying_ = true;
    // Every first start may be skipped (the button, a tap or a key), not only once ads are due.
    show(skipButton, true);
}

// A retry: the car appears at the start line with the chase camera behind it and the short countdown runs.
void Vela_GameController::StartWithoutCutscene() {
    int index = GameManager::Instance().CurrentPlayer;
    if (isRewardedPlayer()) {
        index = rewaredPlayer();
        isRewardedPlayer() = false;
    }
    Level_Data* entry = current_entry(mode_levels());
    GameObject* sp = entry ? entry->playerSpawnPoint.get() : nullptr;
    // Without a spawn point the car is placed at the world's origin with no rotation; glm's
    // quaternion takes w first, so (1, 0, 0, 0) is the identity.
    spawn_car(index, nullptr, sp ? sp->position() : glm::vec3(0.0f), sp ? sp->rotation() : glm::quat(1, 0, 0, 0));
    // Clearing the constraints frees the body to move and turn, the same step that the end of a
    // cut-scene takes.
    if (GameObject* car = player.get())
        if (auto* rb = car->get_component<Rigidbody>()) rb->set_constraints(0);
    set_camera_on(vehicleCam, true);
    show(skipButton, false);
    show(CountLights, true);
    // SpawnPlayer puts the car on the start line, so the checkpoint placement has to follow it or
    // its position would be overwritten.
    SpawnPlayer();
    PlaceAtRetryCheckpoint();
    BeginCountDown(true);
}

// A retry after a fall past a checkpoint starts there, as the checkpoint's own respawn would.
void Vela_GameController::PlaceAtRetryCheckpoint() {
    // No name is the normal case of a retry from the start line, so nothing is logged.
    if (retryCheckpoint_.empty()) return;
    Level_Data* entry = current_entry(mode_levels());
    GameObject* level = entry ? entry->LevelObject.get() : nullptr;
    // The checkpoint is looked up by name in the newly loaded level. The object that the player
    // passed belonged to the scene before the reload.
    GameObject* cp = level ? find_below(level, retryCheckpoint_) : nullptr;
    GameObject* respawn = cp ? find_below(cp, "Respawn") : nullptr;
    GameObject* car = player.get();
    if (!respawn || !car) {
        app().log().warning("Vela_GameController: no " + retryCheckpoint_ + " to go on from; starting at the start line");
        return;
    }
    car->set_position(respawn->position());
    car->set_rotation(respawn->rotation());
    // Keeps the checkpoint in force: a reset returns here, and RetryLevel reads the parent of this
    // point after another fall.
    lastSpawnPoint() = Handle<GameObject>(respawn);
    // Progress begins at the checkpoint, so the distance already covered still counts on the fail
    // card.
    progress_.start_at(respawn->position());
    app().log().log("Vela_GameController: going on from " + retryCheckpoint_);
}

// Ends the cut-scene early through the same routine as its natural end, so both ways leave the
// car, the camera and the countdown in the same state.
void Vela_GameController::onskipClick() {
    if (!cutscenePlaying_) return;
    if (GameObject* car = player.get()) car->set_parent(nullptr, true);
    onCutScenceComplete();
}

void Vela_GameController::onCutScenceComplete() {
    // Once per level: the skip (button, tap or key) and the animation's end may both arrive.
    if (!cutscenePlaying_) return;
    // Cleared before anything else happens, so that a second call returns at the check above.
    cutscenePlaying_ = false;
    if (ScreenFader* f = ScreenFader::Instance()) f->FadeInOut(1.0f, 0.1f, {}, {});
    if (GameObject* car = player.get()) {
        // The car is a child of the cut-scene and must be detached before that is hidden below, or
        // it would vanish with it.
        car->set_parent(nullptr, true);
        if (auto* rb = car->get_component<Rigidbody>()) rb->set_constraints(0);
    }
    set_camera_on(vehicleCam, true);
    show(skipButton, false);
    show(currentCutscene, false);
    show(CountLights, true);
    // Wherever the animation left the car, this puts it back on the spawn point at rest and aims
    // the chase camera at it.
    SpawnPlayer();
    BeginCountDown(false);
}

// Starts the level's voice line and hands OnCountDownComplete to whichever object runs the wait:
// the opponent panel on a first race start, otherwise the countdown script in its long or short
// form.
void Vela_GameController::BeginCountDown(bool shortCountDown) {
    // The result of pick is used without a null check, which the test for an empty list allows.
    if (!SFX_Elements.LevelStartVoiceOverSFX.empty()) PlayAudioClip(*pick(SFX_Elements.LevelStartVoiceOverSFX, app()), 0.0f, 1.0f);
    // In a race the opponent panel comes first; its next button starts the countdown. A retry races the
    // same opponents again, straight from the short countdown.
    OpponentSelection* panel = !shortCountDown && GameManager::Instance().currentGameMode == GameMode::Hard
                                   ? app().find_object_of_type<OpponentSelection>(true)
                                   : nullptr;
    if (panel) panel->Present([this] { OnCountDownComplete(); });
    else if (RaceStartCountDown* c = countDownRefScript.get()) {
        if (shortCountDown) c->StartShortCountDown([this] { OnCountDownComplete(); });
        else c->StartCountDown([this] { OnCountDownComplete(); });
    }
    Prefs& prefs = app().prefs();
    // A missing key means the player never set a volume, so the listener keeps its current one.
    if (prefs.has_key("MASTER_VOLUME")) AudioListener::set_volume(prefs.get_float("MASTER_VOLUME"));
    if (AudioSource* bg = SFX_Elements.bgSource.get()) {
        // 0.4 is the music volume until the player has saved one. Unmuting on the next line ends
        // the silence set during the set-up.
        bg->volume = prefs.has_key("BG_VOLUME") ? prefs.get_float("BG_VOLUME") : 0.4f;
        bg->mute = false;
    }
}

// The moment the run begins. Timing, progress and the records depend on the start values taken
// here, so each path that lets the player drive a timed mode must pass through it.
void Vela_GameController::OnCountDownComplete() {
    app().log().log(std::string("Vela_GameController: the player drives") + (quickStart_ ? " (retry)" : ""));
    // A value of 0 or more serves elsewhere as the sign that the drive has begun.
    driveStart_ = app().time().time;
    // The official time is counted in physics steps from this number, while the clock on the
    // screen adds up frame times.
    driveStartStep_ = app().time().fixed_step_count;
    show(vehicleCanvas, true);
    show(Hud, true);
    show(PickUpCoinBar, true);
    show(skipButton, false);
    // The time-trial clock counts the drive from "GO!", not the loading screen and the cut-scene before it.
    if (GameManager::Instance().currentGameMode == GameMode::TIME_TRIAL) {
        // The running clock is set back before TimerPaused is cleared, since update() adds to it
        // as soon as the pause is off.
        levelElapsedTime = 0.0f;
        TimerPaused = false;
        show(Game_Elements.Timer, true);
    }
}

// Puts the car at rest on the start point and makes it the active player. In parking it also
// creates the car; in the other modes the cut-scene or the retry has already done that, and the
// same car is moved.
void Vela_GameController::SpawnPlayer() {
    GameManager& gm = GameManager::Instance();
    Level_Data* entry = current_entry(mode_levels());
    GameObject* sp = entry ? entry->playerSpawnPoint.get() : nullptr;
    if (gm.currentGameMode == GameMode::Parking) {
        int index = gm.CurrentPlayer;
        if (isRewardedPlayer()) {
            index = rewaredPlayer();
            isRewardedPlayer() = false;
        }
        spawn_car(index, nullptr, sp ? sp->position() : glm::vec3(0.0f), sp ? sp->rotation() : glm::quat(1, 0, 0, 0));
    }
    GameObject* car = player.get();
    if (!car) return;
    if (sp) {
        car->set_position(sp->position());
        car->set_rotation(sp->rotation());
    }
    // Speed and spin left from the cut-scene or from spawning would otherwise carry the car off
    // the start line during the countdown.
    if (auto* rb = car->get_component<Rigidbody>()) {
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    VehicleController* v = playerVehicle.get();
    if (v) {
        // AllowControlLater and other users of the settings find the car through active_player, so
        // it has to be set before control is given.
        VehicleSettings::of(app()).active_player = playerVehicle;
        if (!v->engine_running) v->StartEngine();
    }
    if (GameObject* rig = vehicleCam.get())
        if (auto* chase = rig->get_component<ChaseCamera>()) chase->set_target(car);
}

// Gives control 2 s after a parking start. The active car is read after the wait, so a car that is
// gone by then is simply passed over.
Routine Vela_GameController::AllowControlLater() {
    co_await wait_seconds(2.0f);
    if (VehicleController* v = VehicleSettings::of(app()).active_player.get()) {
        v->SetCanControl(true);
        v->maxspeed = 150.0f;
    }
}

// Shows one of the parking surroundings and hides the rest. The choice is stored in GameManager,
// so a retry that passes false finds the same one after the reload.
void Vela_GameController::EnableParkingEnvironments(bool changeEnv) {
    if (parkingEnvironments.empty()) return;
    GameManager& gm = GameManager::Instance();
    // Drawn from the driving game's generator, seeded from the App, whose sequence visits every surroundings
    // early on (the unseeded shared one gives the garden again and again and the harbour not once in eight).
    if (changeEnv) gm.currentParkingEnvironment = random_index(app(), static_cast<int>(parkingEnvironments.size()));
    // The stored number may come from a longer list: 7 with four surroundings becomes 3.
    const int chosen = std::clamp(gm.currentParkingEnvironment, 0, static_cast<int>(parkingEnvironments.size()) - 1);
    // Each entry is set on or off explicitly, so whatever the scene left visible is corrected.
    for (size_t i = 0; i < parkingEnvironments.size(); ++i) show(parkingEnvironments[i], static_cast<int>(i) == chosen);
}

// ---------------------------------------------------------------------------------------------- play

void Vela_GameController::update() {
    GameManager& gm = GameManager::Instance();
    // The scale is 0 while paused, which keeps a tap on the pause menu from skipping the cut-scene
    // behind it.
    if (cutscenePlaying_ && app().time().time_scale > 0.0f && skip_pressed(app().input())) onskipClick();
    // Progress is followed from the end of the countdown until an outcome is set. Rolling or
    // falling on afterwards does not change the fraction shown on the fail card.
    if (!gm.GameStatus && driveStart_ >= 0.0)
        if (GameObject* car = player.get()) progress_.observe(car->position());
    // Adds scaled frame time, so the clock stands still in a pause, and it stops once the run is
    // won or lost. OnLevelStatus replaces the sum with the physics-step time after a win.
    if (!TimerPaused && gm.currentGameMode == GameMode::TIME_TRIAL && gm.GameStatus != "Loose" && gm.GameStatus != "Complete")
        levelElapsedTime += app().time().delta_time;
    // The text is written only while the clock is visible in the scene, which avoids formatting it
    // every frame behind other screens.
    if (gm.currentGameMode == GameMode::TIME_TRIAL)
        if (Text* t = Game_Elements.Timer_txt.get(); t && t->game_object().active_in_hierarchy())
            t->set_text(lap_time(levelElapsedTime));
    // Empty until LoadSceneSequence starts a load; from then on the bar follows its progress,
    // clamped to 0 to 1.
    if (async_)
        if (Image* bar = Game_Elements.FillBar.get()) bar->set_fill_amount(std::clamp(async_->progress, 0.0f, 1.0f));
}

// Shows the text of the objective numbered FinishCount, then moves the count on.
// ActivateFinishPoint uses the same count, so calling this on its own also shifts which finish
// point comes next.
void Vela_GameController::ShowInstruction() {
    Level_Data* e = current_entry(megaRampLevels);
    if (e && FinishCount >= 0 && FinishCount < static_cast<int>(e->Objectives.size()))
        if (Text* t = Game_Elements.InstructionText.get()) t->set_text(e->Objectives[static_cast<size_t>(FinishCount)].Instruction);
    ++FinishCount;
}

// Stopping the time scale halts the frame clock and the scaled waits of the coroutines. Sound
// needs its own pause, as the scale does not cover it.
void Vela_GameController::PauseGame() {
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    app().time().time_scale = 0.0f;
    AudioListener::set_pause(true);
}

void Vela_GameController::ResumeGame() {
    app().time().time_scale = 1.0f;
    AudioListener::set_pause(false);
}

// The counter runs from the old sum to the new one, so it is started before the sum is raised:
// with 30 coins and 10 more it counts from 30 to 40.
void Vela_GameController::OnCoinPicked(int coinsToAdd) {
    if (DelayedCounter* c = Game_Elements.coinsTextMountainClimbMode.get()) c->StartCounting(collectedCoins, collectedCoins + coinsToAdd);
    collectedCoins += coinsToAdd;
}

// Chooses the last car of the list, index 7 of eight, by the same number that the menus use for
// the player's choice.
void Vela_GameController::unlockCarTestDriveCar() { GameManager::Instance().CurrentPlayer = static_cast<int>(allPlayers.size()) - 1; }

void Vela_GameController::OpenURL(const std::string& url) { app().device().open_url(url); }

// Returns the car to the last respawn point when there is one, and otherwise to the level's start,
// stopped in place.
void Vela_GameController::ResetPlayerCar() {
    if (lastSpawnPoint().get()) {
        RepositionPlayer();
        return;
    }
    GameObject* car = player.get();
    if (!car) return;
    if (auto* rb = car->get_component<Rigidbody>()) {
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    if (Level_Data* e = current_entry(mode_levels()))
        if (GameObject* sp = e->playerSpawnPoint.get()) {
            car->set_position(sp->position());
            car->set_rotation(sp->rotation());
        }
}

// Moves the car to the last respawn point and stops its forward motion. It does nothing until a
// point has been set, which is why ResetPlayerCar tests for one first.
void Vela_GameController::RepositionPlayer() {
    app().log().log("in RepositionPlayer => CP = " + std::to_string(GameManager::Instance().CurrentPlayer));
    GameObject* car = player.get();
    GameObject* sp = lastSpawnPoint().get();
    if (!car || !sp) return;
    if (auto* rb = car->get_component<Rigidbody>()) rb->set_velocity(glm::vec3(0.0f));
    car->set_position(sp->position());
    car->set_rotation(sp->rotation());
}

// ---------------------------------------------------------------------------------------------- navigation

void Vela_GameController::load_scene(const std::string& name) { start_routine(LoadSceneSequence(name)); }

// Takes the name by value: the coroutine goes on after load_scene has returned, when a reference
// to the caller's string could be dangling.
Routine Vela_GameController::LoadSceneSequence(std::string name) {
    show(Game_Elements.LoadingScreen, true);
    Vela_AdsManager::HideBanner();
    Vela_AdsManager::hideAdaptiveBanner();
    // Real time, because the menus can leave a paused level where a scaled wait would never end.
    // The short pause gives the loading screen time to be drawn before the load begins.
    co_await wait_realtime(0.2);
    // Kept in a member so that update() can show the progress on the loading bar.
    async_ = app().scenes().load_async(name);
}

// Stores what is being retried, then reloads the active scene. The new controller's start() takes
// the request and decides whether it still applies.
void Vela_GameController::RetryLevel() {
    GameManager& gm = GameManager::Instance();
    // The player gets the same parking surroundings again on a further attempt.
    if (gm.currentGameMode == GameMode::Parking) gm.changeEnvironment = false;
    // After a fall in a stunt level the retry goes on from the last checkpoint passed; a restart from the pause
    // menu, a replay after a win, a race and a timed run start from the start line.
    std::string checkpoint;
    const bool stunts = gm.currentGameMode == GameMode::MegaRamp || gm.currentGameMode == GameMode::GT_STUNTS ||
                        gm.currentGameMode == GameMode::Challege;
    // A respawn point counts when its parent's name begins with "Checkpoint ", space included; the
    // name, such as "Checkpoint 2", is what gets passed on. Any other parent leaves it empty,
    // which means the start line.
    if (stunts && gm.GameStatus == "Loose")
        if (GameObject* respawn = lastSpawnPoint().get())
            if (GameObject* cp = respawn->parent(); cp && cp->name.rfind("Checkpoint ", 0) == 0) checkpoint = cp->name;
    // Written before the reload starts, since this controller goes away with its scene.
    statics().retry = ControllerStatics::Retry{app().scenes().active_name(), gm.currentGameMode, gm.CurrentLevel, checkpoint};
    app().log().log("Vela_GameController: retry of level " + std::to_string(gm.CurrentLevel));
    load_scene(app().scenes().active_name());
}

// Replays the last stored run. If the current one is still being recorded, it is stored first so
// that the press shows this run and not the one before it.
void Vela_GameController::WatchReplay() {
    const Replay* last = RunRecorder::LastRun(app());
    // The recording ends a moment after the finish; a press before that keeps what there is.
    if (RunRecorder* r = game_object().get_component<RunRecorder>(); r && !r->playing() && r->driving()) {
        r->keep_now();
        // Fetched again, because keep_now has changed which run is the last one.
        last = RunRecorder::LastRun(app());
    }
    if (!last) {
        app().log().warning("Vela_GameController: no run to replay");
        return;
    }
    PlayReplay(*last, "the last run");
}

// Flips the setting and then rewrites the label from the stored value, so the text cannot differ
// from the setting.
void Vela_GameController::ToggleGhosts() {
    RunRecorder::SetGhostsOn(app(), !RunRecorder::GhostsOn(app()));
    app().log().log(std::string("Vela_GameController: ghosts ") + (RunRecorder::GhostsOn(app()) ? "on" : "off"));
    ShowGhostSetting();
}

// Also called when the time-trial card opens, because the label has to match a setting that may
// have been changed in an earlier scene.
void Vela_GameController::ShowGhostSetting() {
    if (GameObject* label = find_below(find_below(Game_Elements.timeTrialComplete.get(), "Ghost"), "Label"))
        if (auto* t = label->get_component<Text>()) t->set_text(RunRecorder::GhostsOn(app()) ? "Ghost: on" : "Ghost: off");
}

// Prepare has to come before the load: it returns the scene to open, and start() in that scene
// asks the recorder whether a replay is playing.
void Vela_GameController::PlayReplay(const Replay& replay, const std::string& label) {
    const std::string scene = RunRecorder::Prepare(app(), replay, label, false);
    app().log().log("Vela_GameController: watching " + label);
    load_scene(scene);
}

// Goes to the next level by reloading the same scene, or to NextScene after the last one. On level
// 3 of 10 the chosen level becomes 4; on level 10 the number is left alone.
void Vela_GameController::NextLevel() {
    GameManager& gm = GameManager::Instance();
    if (gm.currentGameMode == GameMode::Parking) gm.changeEnvironment = true;
    if (currentLevel < currentModePlayableLevels) {
        // The local currentLevel stays as it is; the controller of the reloaded scene reads the
        // new number during its set-up.
        gm.CurrentLevel += 1;
        if (gm.currentGameMode == GameMode::FREE) gm.randomizeVehicleInFreeMode = true;
        show(Game_Elements.LoadingScreen, true);
        load_scene(app().scenes().active_name());
    } else {
        load_scene(scene_name(NextScene));
    }
}

void Vela_GameController::MainMenu() { load_scene(scene_name(PreviousScene)); }

// ---------------------------------------------------------------------------------------------- outcome

void Vela_GameController::PlayAudioClip(const std::string& clip, float delay, float volume) {
    start_routine(DelayedClip(clip, delay, volume));
}

// The clip name is copied because the coroutine may wait past the caller's string. The wait is in
// real time, so an outcome sound still plays if the game is paused meanwhile.
Routine Vela_GameController::DelayedClip(std::string clip, float delay, float volume) {
    if (delay > 0.0f) co_await wait_realtime(delay);
    if (GameObject* fx = FX_AudioSource.get())
        if (auto* src = fx->get_component<AudioSource>()) {
            // All clips share this one source, so each sets its own volume just before it plays.
            src->volume = volume;
            src->play_one_shot(clip);
        }
}

// Mutes the music loops so that the outcome sounds stand alone. Entries without an object or a
// source are passed over.
void Vela_GameController::DisableAudio() {
    for (auto& h : SFX_Elements.BGMusicLoops)
        if (GameObject* g = h.get())
            if (auto* src = g->get_component<AudioSource>()) src->mute = true;
}

// Entry point for an outcome. It reads GameStatus: "Loose" takes the losing path, and any other
// value is treated as a win and becomes "Complete". The reason index matters on the losing path
// only.
void Vela_GameController::OnLevelCheck(int reasonIndex) {
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus == "Loose") {
        DisableAudio();
        if (ReasonBased) SetGameOverReason(reasonIndex);
        if (!SFX_Elements.LevelFailedSFX.empty()) PlayAudioClip(SFX_Elements.LevelFailedSFX, 0.0f, 0.5f);
        // One second later than the fail sound, so that the voice does not talk over it.
        if (!SFX_Elements.LevelFailedVoiceOvers.empty()) PlayAudioClip(*pick(SFX_Elements.LevelFailedVoiceOvers, app()), 1.0f, 1.0f);
        start_routine(OnLevelStatus());
        return;
    }
    if (gm.currentGameMode != GameMode::Parking) {
        Level_Data* e = current_entry(megaRampLevels);
        if (e && !e->Objectives.empty()) ActivateFinishPoint();
        else app().log().warning("No Objectives have been defined in the inspector !");
    }
    // From here the time-trial clock stops and twoXReward accepts a press. It is set before
    // OnLevelStatus starts, since that routine reads the status to choose its card.
    gm.GameStatus = "Complete";
    DisableAudio();
    if (!SFX_Elements.LevelCompleteSFX.empty()) PlayAudioClip(SFX_Elements.LevelCompleteSFX, 0.0f, 1.0f);
    if (gm.currentGameMode != GameMode::Parking && !SFX_Elements.LevelCompleteVoiceOvers.empty())
        PlayAudioClip(*pick(SFX_Elements.LevelCompleteVoiceOvers, app()), 0.1f, 1.0f);
    start_routine(OnLevelStatus());
}

// Steps through the objectives by FinishCount. With two of them, the first call turns point 0 on,
// the second turns 0 off and 1 on, and the third turns 1 off. ShowInstruction raises the count on
// the first two calls.
void Vela_GameController::ActivateFinishPoint() {
    Level_Data* e = current_entry(megaRampLevels);
    if (!e) return;
    auto& obj = e->Objectives;
    // Ignores indexes outside the list, so the steps below need no bounds checks of their own.
    auto set = [&](int i, bool on) {
        if (i >= 0 && i < static_cast<int>(obj.size())) show(obj[static_cast<size_t>(i)].FinishPoint, on);
    };
    if (FinishCount == 0) {
        set(0, true);
        ShowInstruction();
    } else if (FinishCount == static_cast<int>(obj.size())) {
        set(static_cast<int>(obj.size()) - 1, false);
    } else {
        set(FinishCount - 1, false);
        set(FinishCount, true);
        ShowInstruction();
    }
}

// Fills the fail card with the icon and text of the given reason. The index starts at 0, so the
// lost race's kBeatenReason of 3 needs at least four entries in States; a number outside the list
// is logged and leaves the card as it was.
void Vela_GameController::SetGameOverReason(int reasonIndex) {
    if (!States.empty() && reasonIndex >= 0 && reasonIndex < static_cast<int>(States.size())) {
        show(Game_Elements.ReasonObject, true);
        if (Image* logo = Game_Elements.GameOverLogo.get()) logo->set_sprite(States[static_cast<size_t>(reasonIndex)].Icon);
        if (Text* t = Game_Elements.GameOverText.get()) t->set_text(States[static_cast<size_t>(reasonIndex)].Reason);
    } else {
        app().log().error("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
    }
}

// Closes the run: hides the driving screens, takes the official time, tells the recorder, waits,
// then shows the fail card, the final dialog or the mode's own dialog. Values that describe the
// run are taken before the first wait, because time and status may move on during it.
Routine Vela_GameController::OnLevelStatus() {
    GameManager& gm = GameManager::Instance();
    const bool parking = gm.currentGameMode == GameMode::Parking;
    cancel_invoke();
    gm.PauseTimer();
    if (GameObject* cd = SFX_Elements.CountDown.get()) cd->set_active(false);
    for (auto* h : {&vehicleCanvas, &Hud, &CountLights, &PickUpCoinBar}) show(*h, false);
    if (parking)
        for (auto& s : lifeSprites) show(s, false);
    // The car may still be rolling to a stop behind the dialog, so its sound is turned off
    // separately from the music.
    if (VehicleController* v = playerVehicle.get()) v->set_muted(true);
    // Read once, so the sound, delay and card that follow agree even if the status changes during
    // the waits.
    const bool lost = gm.GameStatus == "Loose";
    // Taken before the delay, so the time on the fail card ends at the failure and not when the
    // card appears.
    failTime_ = app().time().time;
    RunRecorder* recorder = game_object().get_component<RunRecorder>();
    // Handled before any timing, saving or reward code, and the return below keeps a watched run
    // from reaching it.
    if (recorder && recorder->playing()) {
        // A replay's finish grants, times and saves nothing; its controls say what comes next.
        recorder->on_outcome(!lost, false);
        co_return;
    }
    // A finished time trial, stunt or race run is timed against the track's best, before the dialog's delay:
    // in physics steps from "GO!" to the step the finish was reached in, so the time does not hang on how
    // the frames fell (the frame clock can be a frame out either way).
    std::optional<BestTimes::Result> best;
    float runTime = 0.0f;
    if (!lost && driveStart_ >= 0.0) {
        // Inside a physics step the counter does not yet include the current one, hence the extra
        // 1. A start at 100 and a finish reached within a step at count 399 give 300 steps, which
        // is 6 s with a step of 0.02 s.
        const long long steps = app().time().fixed_step_count - driveStartStep_ + (app().time().in_fixed_step ? 1 : 0);
        switch (gm.currentGameMode) {
            case GameMode::TIME_TRIAL:
            case GameMode::MegaRamp:
            case GameMode::GT_STUNTS:
            case GameMode::Challege:
            case GameMode::Hard: runTime = static_cast<float>(steps) * app().time().fixed_delta_time; break;
            default: break;
        }
        // The time-trial card shows levelElapsedTime. Replacing the frame sum here makes the card
        // show the same time that is recorded.
        if (gm.currentGameMode == GameMode::TIME_TRIAL) levelElapsedTime = runTime;
        // A time of 0 means that this mode is not timed, so it must not be recorded, where it
        // would beat every real run.
        if (runTime > 0.0f) best = BestTimes::Record(gm.currentGameMode, currentLevel, runTime);
    }
    // The recorder hears the result and whether it is a new best at once, before the waits below.
    if (recorder) recorder->on_outcome(!lost, best && best->newBest);
    const float delay = lost ? (parking ? ParkingGameLooseDelay : GameLooseDelay) : (parking ? ParkingGameWinDelay : GameWinDelay);
    co_await wait_seconds(delay);
    // A race shows who came where before its reward card or its fail card.
    if (gm.currentGameMode == GameMode::Hard && driveStart_ >= 0.0)
        if (RaceResults* table = app().find_object_of_type<RaceResults>(true)) {
            table->Show({});
            // The table is held by handle, and the wait also ends when it no longer exists, so the
            // cards after it cannot be held up for ever.
            co_await wait_until([table = Handle<RaceResults>(table)] { return !table || !table->showing(); });
        }
    if (lost) {
        // The card says how the run went, not the same words after any run.
        if (progress_.known() && driveStart_ >= 0.0)
            if (GameObject* pitch = find_below(Game_Elements.LevelFailed.get(), "Pitch"))
                if (auto* t = pitch->get_component<Text>())
                    t->set_text(LevelProgress::FailPitch(progress_.fraction(), static_cast<float>(failTime_ - driveStart_)));
        show(Game_Elements.LevelFailed, true);
        // Free roam and time trial have no entry here and report no failure.
        static const std::map<GameMode, std::string> kFailed{{GameMode::MegaRamp, "career_mode_level_failed"},
                                                             {GameMode::GT_STUNTS, "gt_stunt_mode_level_failed"},
                                                             {GameMode::Challege, "challege_level_failed"},
                                                             {GameMode::Hard, "hard_level_failed"},
                                                             {GameMode::Parking, "parking_level_failed"}};
        if (auto it = kFailed.find(gm.currentGameMode); it != kFailed.end())
            AnalyticsLogger::Event(it->second, it->second, std::to_string(currentLevel));
        // Runs as its own coroutine, so the ad follows the fail card without holding this one
        // open.
        start_routine(ShowAdOnFailed());
        co_return;
    }
    if (currentLevel == currentModePlayableLevels) {
        // The last level is recorded as passed too (the saved level goes one past it), so the grid shows it done.
        UpdateLevel();
        // The raised level is already in SaveData at this point, and the save inside GiveRewards
        // writes it together with the coins.
        show(Game_Elements.FinalComplete, true);
        GiveRewards();
        co_return;
    }
    struct Row {
        Handle<GameObject>* dialog;
        const char* event;
        std::vector<Level_Data>* list;
    };
    // Empty for modes that have no level progress of their own; the branch below handles them and
    // returns before anything is saved.
    std::optional<Row> row;
    switch (gm.currentGameMode) {
        case GameMode::MegaRamp: row = Row{&Game_Elements.megaRampMode_LevelComplete, "megaramp_complete_", &megaRampLevels}; break;
        case GameMode::GT_STUNTS: row = Row{&Game_Elements.gtStuntsMode_LevelComplete, "gt_stunts_level_complete_", &gtStuntsLevels}; break;
        case GameMode::Challege: row = Row{&Game_Elements.challengeMode_LevelComplete, "challege_level_complete_", &ChallegeLevels}; break;
        case GameMode::Hard: row = Row{&Game_Elements.HardModeLevelComplete, "hard_level_complete_", &HardLevels}; break;
        case GameMode::Parking: row = Row{&Game_Elements.ParkingModeLevelComplete, "parking_level_complete_", &parkingLevels}; break;
        default: break;
    }
    if (!row) {
        // Free and time-trial levels save and grant nothing; a time trial shows its time and the way on.
        if (gm.currentGameMode == GameMode::TIME_TRIAL) {
            if (Text* t = Game_Elements.timeTrialTimeText.get()) t->set_text(lap_time(levelElapsedTime));
            // The best-time text is cleared when the run was not recorded, so no text from the
            // scene stays on the card.
            if (Text* t = Game_Elements.timeTrialBestText.get()) t->set_text(best ? BestTimes::CardText(*best, runTime) : "");
            ShowGhostSetting();
            show(Game_Elements.timeTrialComplete, true);
        }
        co_return;
    }
    // Raises the level in memory only; the save comes after the dialog is shown.
    UpdateLevel();
    const std::string name = row->event + std::to_string(currentLevel);
    AnalyticsLogger::Event(name, name, "completed");
    show(*row->dialog, true);
    // The raised level and the coins reach the disk in one save, so no crash can keep the one without the other.
    if (Level_Data* e = current_entry(*row->list); e && e->GiveReward) GiveRewards();
    else Vela_SaveLoad::SaveProgress();
}

// Shows a full-screen ad 0.2 s after the fail card and the adaptive banner a further 0.6 s later,
// so they do not appear in the same moment.
Routine Vela_GameController::ShowAdOnFailed() {
    co_await wait_seconds(constantDelay);
    if (!MyAdsManager::Instance()) co_return;
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnFailed);
    for (int i = 0; i < 3; ++i) co_await wait_seconds(constantDelay);
    Vela_AdsManager::showAdaptiveBanner();
}

// Pays the level's coins plus the collected ones, starts the counters on the dialog, and saves.
// The counters are for show: the full amount is credited at once, so leaving the dialog early
// costs the player nothing.
void Vela_GameController::GiveRewards() {
    GameManager& gm = GameManager::Instance();
    std::vector<Level_Data>* list = &megaRampLevels;
    Handle<GameObject>* dialog = &Game_Elements.megaRampMode_LevelComplete;
    int playable = megaRampPlayableLevels;
    switch (gm.currentGameMode) {
        case GameMode::GT_STUNTS: list = &gtStuntsLevels, dialog = &Game_Elements.gtStuntsMode_LevelComplete, playable = gtStuntsPlayableLevels; break;
        case GameMode::Challege: list = &ChallegeLevels, dialog = &Game_Elements.challengeMode_LevelComplete, playable = challengePlayableLevels; break;
        // The last race counts its reward on the final dialog, the one that is shown.
        case GameMode::Hard: list = &HardLevels, dialog = &Game_Elements.HardModeLevelComplete, playable = hardPlayableLevels; break;
        case GameMode::Parking: list = &parkingLevels, dialog = &Game_Elements.ParkingModeLevelComplete, playable = parkinPlayableLevels; break;
        default: break;
    }
    Level_Data* e = current_entry(*list);
    const int reward = e ? e->coinsReward : 0;
    app().log().log("Reward Availed = " + std::to_string(reward));
    // On the mode's last level the final dialog is on screen, so the counters must be looked up
    // there and not on the mode's own dialog.
    activeDialog = currentLevel == playable ? Game_Elements.FinalComplete : *dialog;
    GameObject* dlg = activeDialog.get();
    if (dlg)
        if (auto* stars = dlg->get_component_in_children<starFxController>(true)) stars->Play(3);
    // Returns null when the dialog has no child of that name or the child has no counter, so a
    // dialog may leave out any of the figures.
    auto counter = [&](const char* name) -> DelayedCounter* {
        GameObject* g = find_below(dlg, name);
        return g ? g->get_component<DelayedCounter>() : nullptr;
    };
    if (DelayedCounter* c = counter("RewardValue")) c->StartCounting(1, reward);
    // Replaces the sum kept by OnCoinPicked when the displayer exists. Each item is worth 10
    // coins, so 7 items make 70.
    if (RoyalItemDisplayer* d = RoyalItemDisplayer::instance()) collectedCoins = 10 * d->_itemQuantity;
    if (gm.currentGameMode != GameMode::Parking)
        if (DelayedCounter* c = counter("CollectedCoinsValue")) c->StartCounting(1, collectedCoins);
    // A reward of 500 with 70 collected coins gives 570. The sum is kept in a member because the
    // doubling later pays the same amount again.
    totalReward = reward + collectedCoins;
    GameObject* total = find_below(dlg, "TotalCoinsValue");
    totalCoinsValueText = total ? Handle<GameObject>(total) : Handle<GameObject>();
    if (DelayedCounter* c = total ? total->get_component<DelayedCounter>() : nullptr) c->StartCounting(0, totalReward);
    SaveData::Instance().Coins += totalReward;
    Vela_SaveLoad::SaveProgress();
    // Opens the doubling for this completion, once there is an amount to double.
    doubled_ = false;
}

void Vela_GameController::twoXReward() {
    // The doubling pays once per completion, however often the dialog calls it.
    if (doubled_ || totalReward <= 0 || GameManager::Instance().GameStatus != "Complete") {
        app().log().warning("twoXReward: nothing to double");
        return;
    }
    // Set before the coroutine starts. Its first wait would otherwise leave time for a second
    // press to pass the check.
    doubled_ = true;
    // Used once, the dialog's doubling button goes: a second press could pay nothing.
    if (GameObject* b = find_below(activeDialog.get(), "Double")) b->set_active(false);
    start_routine(TwoXRewardSequence());
}

// Pays totalReward a second time. The display counts first and the coins are saved after the
// second pause.
Routine Vela_GameController::TwoXRewardSequence() {
    co_await wait_seconds(constantDelay);
    // With a total of 570 the number runs from 570 to 1140.
    if (GameObject* t = totalCoinsValueText.get())
        if (auto* c = t->get_component<DelayedCounter>()) c->StartCounting(totalReward, 2 * totalReward);
    co_await wait_seconds(constantDelay);
    // Adds the single amount, not twice as much, because GiveRewards has already credited the
    // first 570.
    SaveData::Instance().Coins += totalReward;
    Vela_SaveLoad::SaveProgress();
}

// Opens the next level when the one just finished is the newest open one. With 4 saved, finishing
// level 4 gives 5, while replaying level 2 changes nothing, so progress never goes backwards.
void Vela_GameController::UpdateLevel() {
    SaveData& s = SaveData::Instance();
    int* field = nullptr;
    switch (GameManager::Instance().currentGameMode) {
        case GameMode::MegaRamp: field = &s.megarampModeLevel; break;
        case GameMode::GT_STUNTS: field = &s.GtStuntsModeLevel; break;
        case GameMode::Challege: field = &s.ChallengeModeLevel; break;
        case GameMode::Hard: field = &s.HardModeLevel; break;
        case GameMode::Parking: field = &s.parkingModeLevel; break;
        // Free roam and time trial have no saved level, so the null pointer is not reached below.
        default: return;
    }
    // Saved by the caller, together with the level's coins.
    if (*field == currentLevel) *field = currentLevel + 1;
}

}  // namespace sy
