#pragma once
// The driving level controller, one per driving scene on the object tagged "GameController". It turns the
// menus' choices in GameManager (mode, level, vehicle) into a playable level: loading screen, opening
// cut-scene, start countdown, play, and the outcome (dialogs, rewards, saved progress, ads, analytics).
//
// For the modes built on it (stunts, races, parking):
//  - levels: each mode's list of Level_Data; entry i is level i + 1. A LevelObject that carries a TrackLevel
//    is built from its piece list when it is switched on, and its entry is then filled from the track
//    (spawn point, the finish objective, coinsReward, GiveReward) — see TrackLevel::fill_level_data.
//  - `player` / `playerVehicle`: the spawned car and its VehicleController, once the cut-scene starts.
//  - track objects report through GameManager::TaskComplete() / GameLoose(reason), which end in
//    OnLevelCheck; pickups call OnCoinPicked / OnStarCatched; fail zones in free mode call ResetPlayerCar.
//  - lastSpawnPoint() is the class-wide respawn point set by checkpoints.
#include <string>
#include <vector>

#include "core/game_controller_base.hpp"
#include "core/game_enums.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/routine.hpp"

#include "core/delayed_counter.hpp"
#include "driving/level/level_progress.hpp"
#include "driving/level/race_start_count_down.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

class SaveData;
struct AsyncLoad;
struct Replay;

struct Objectives_Info {
    Handle<GameObject> FinishPoint;
    std::string Instruction;
    static void describe(Describer<Objectives_Info, Objectives_Info>& d);
};

struct Level_Data {
    Handle<GameObject> LevelObject;
    Handle<GameObject> playerSpawnPoint;
    std::vector<Objectives_Info> Objectives;
    bool GiveReward = true;
    int coinsReward = 0;
    static void describe(Describer<Level_Data, Level_Data>& d);
};

struct Game_Dialogues {
    Handle<GameObject> megaRampMode_LevelComplete, gtStuntsMode_LevelComplete, challengeMode_LevelComplete, HardModeLevelComplete,
        ParkingModeLevelComplete, FinalComplete, LevelFailed, ReasonObject;
    Handle<Image> GameOverLogo;
    Handle<Text> GameOverText;
    Handle<GameObject> GameExit, PauseMenu, HelpScreen, Timer;
    Handle<Text> Timer_txt;
    Handle<Text> InstructionText;
    Handle<GameObject> freeModeRewardIndicator, pickedCoins;
    Handle<DelayedCounter> coinsTextMountainClimbMode;
    // The time trial's result: the run's time and the way on (it grants and saves nothing).
    Handle<GameObject> timeTrialComplete;
    Handle<Text> timeTrialTimeText;
    Handle<Text> timeTrialBestText;  // "New best!" or the gap to the track's best
    Handle<GameObject> LoadingScreen;
    Handle<Image> FillBar;
    Handle<Text> pecentageText, tipTextOnLoading;
    std::vector<std::string> tips;
    static void describe(Describer<Game_Dialogues, Game_Dialogues>& d);
};

struct SFX_Objects {
    std::string sfxMixerGroup, voiceOverMixerGroup;
    Handle<AudioMixer> mixer;
    std::vector<std::string> LevelStartVoiceOverSFX;
    std::vector<Handle<GameObject>> BGMusicLoops;
    std::string LevelCompleteSFX;
    std::vector<std::string> LevelCompleteVoiceOvers, LevelFailedVoiceOvers;
    std::string LevelFailedSFX;
    Handle<GameObject> CountDown;
    Handle<AudioSource> bgSource;
    static void describe(Describer<SFX_Objects, SFX_Objects>& d);
};

struct GameOver {
    std::string Icon;  // sprite path for GameOverLogo
    std::string Reason;
    static void describe(Describer<GameOver, GameOver>& d);
};

class Vela_GameController : public GameControllerBase {
public:
    static void describe(Describe<Vela_GameController>& d);

    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::LevelSelection;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<Handle<GameObject>> allPlayers;
    int megaRampPlayableLevels = 15, gtStuntsPlayableLevels = 15, challengePlayableLevels = 15, hardPlayableLevels = 15,
        parkinPlayableLevels = 20;
    Handle<GameObject> MegaRampLevelParent, GtLevelsParent, ChallegeLevelsParent, HardLevelsParent, ParkingLevelsParent;
    std::vector<Level_Data> megaRampLevels, gtStuntsLevels, ChallegeLevels, HardLevels, parkingLevels;
    bool ReasonBased = true;
    std::vector<GameOver> States;
    float GameWinDelay = 2.0f, GameLooseDelay = 2.0f, ParkingGameWinDelay = 4.0f, ParkingGameLooseDelay = 1.0f;
    std::vector<Handle<GameObject>> parkingEnvironments, lifeSprites;
    Handle<GameObject> parkingPanel;
    Handle<Image> parkingFill;
    std::vector<Handle<GameObject>> allCutscenes;
    Handle<GameObject> vehicleCam, vehicleCanvas, CountLights, Hud, skipButton, PickUpCoinBar;
    Handle<RaceStartCountDown> countDownRefScript;
    std::vector<Level_Data> levels_array;
    // The open map free roam plays, with its spawn point; when empty, free roam drives the configured
    // levels_array as the other timed modes do.
    std::vector<Level_Data> freeModeLevels;

    // Run-time state that other behaviours read.
    Handle<GameObject> player;
    Handle<VehicleController> playerVehicle;
    int currentLevel = 1;
    int currentModePlayableLevels = 0;
    int FinishCount = 0;
    int StarsCatched() const { return starsCatched; }
    float ElapsedTime() const { return levelElapsedTime; }
    int collected_coins() const { return collectedCoins; }
    int total_reward() const { return totalReward; }
    GameObject* active_dialog() const { return activeDialog.get(); }
    GameObject* current_cutscene() const { return currentCutscene.get(); }
    bool loading() const { return async_ != nullptr; }
    // This start is a retry of the level just played: no cut-scene, a short countdown.
    bool quick_start() const { return quickStart_; }
    bool cutscene_playing() const { return cutscenePlaying_; }
    // How far along the level's track the player has come (levels built from a piece list).
    const LevelProgress& progress() const { return progress_; }

    // Class-wide, surviving scene loads.
    static Handle<GameObject>& lastSpawnPoint();
    static bool& isRewardedPlayer();
    static int& rewaredPlayer();

    void start() override;
    void update() override;

    void onCutScenceComplete();
    void onskipClick();
    void ShowInstruction();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    // "Watch replay" on the result cards: plays the run just driven again.
    void WatchReplay();
    void PlayReplay(const Replay& replay, const std::string& label);
    // The time-trial card's switch: whether the track's best run races along as a ghost.
    void ToggleGhosts();
    // The vehicle the player drives in this level (the test-drive car when the garage lent one).
    int spawned_vehicle() const { return spawnedVehicle_; }
    void NextLevel();
    void MainMenu();
    void ResetPlayerCar();
    void RepositionPlayer();
    void OnStarCatched() { ++starsCatched; }
    void OnCoinPicked(int coinsToAdd);
    void unlockCarTestDriveCar();
    void OpenURL(const std::string& url);
    void OnLevelCheck(int reasonIndex) override;
    void twoXReward();
    void PlayAudioClip(const std::string& clip, float delay, float volume);
    void DisableAudio();

private:
    Routine SetupSequence();
    Routine OnLevelStatus();
    Routine ShowAdOnFailed();
    Routine TwoXRewardSequence();
    Routine LoadSceneSequence(std::string name);
    Routine DelayedClip(std::string clip, float delay, float volume);
    Routine AllowControlLater();
    void CreateEffectsSource();
    void ActivateLevel();
    // The file (with its folder) of the level being played when it could not be built, else empty.
    std::string BrokenLevelFile();
    void ShowLevelLoadFailed(const std::string& file);
    void ShowGhostSetting();
    void StartCutscene();
    void StartWithoutCutscene();
    void PlaceAtRetryCheckpoint();
    void BeginCountDown(bool shortCountDown);
    void OnCountDownComplete();
    void SpawnPlayer();
    void ActivateFinishPoint();
    void SetGameOverReason(int reasonIndex);
    void GiveRewards();
    void UpdateLevel();
    void EnableParkingEnvironments(bool changeEnv);
    std::vector<Level_Data>& mode_levels();
    Level_Data* current_entry(std::vector<Level_Data>& list);
    GameObject* spawn_car(int index, GameObject* parent, const glm::vec3& pos, const glm::quat& rot);
    void load_scene(const std::string& name);

    Handle<GameObject> currentCutscene;
    Handle<GameObject> activeDialog;
    Handle<GameObject> totalCoinsValueText;
    Handle<GameObject> AudioSource_Parent, FX_AudioSource;
    SaveData* DataBaseInstance = nullptr;
    int starsCatched = 0;
    int collectedCoins = 0;
    int totalReward = 0;
    bool doubled_ = false;
    bool quickStart_ = false;
    bool cutscenePlaying_ = false;
    LevelProgress progress_;
    std::string retryCheckpoint_;  // on a retry after a fall: the checkpoint to go on from
    double driveStart_ = -1.0;  // game time of "GO!"
    long long driveStartStep_ = -1;  // the physics step count at "GO!": runs are timed in steps
    int spawnedVehicle_ = 0;
    double failTime_ = 0.0;    // game time the level ended
    float levelElapsedTime = 0.0f;
    const float constantDelay = 0.2f;
    std::shared_ptr<AsyncLoad> async_;
};

}  // namespace sy
