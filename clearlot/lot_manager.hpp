#pragma once
// The Clear Lot scene's controller: switches on the level the save names, keeps the queue in order as
// cars leave through the gate, and runs completion (2 s after the last car left, unless a crash came
// first), failure, the rewards, pause and the scene changes through the loading panel.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/render/material.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class AudioSource;
class ClearLotLevel;
class GameManager;
class Image;
class LotVehicle;
class SaveData;
class Text;
struct AsyncLoad;

struct LotManagerUI {
    Handle<GameObject> levelComplete;
    Handle<GameObject> levelFail;
    Handle<GameObject> pausePanel;
    Handle<GameObject> loadingPanel;
    Handle<Text> levelText;
    Handle<Image> fillBar;
    Handle<Text> coinsReward;
    static void describe(Describer<LotManagerUI, LotManagerUI>& d);
};

class LotManager : public Behaviour {
public:
    static void describe(Describe<LotManager>& d);
    // The controller of the running scene.
    static LotManager* instance();

    LotManagerUI UI;
    Scenes nextScene = Scenes::ClearLot;
    Scenes prevScene = Scenes::MainMenu;
    std::string collissionParticle;  // template spawned where a crash happens
    std::vector<Handle<ClearLotLevel>> levels;
    std::vector<Handle<LotVehicle>> lotCars;
    std::vector<Handle<GameObject>> vehicleWaypoints;
    std::vector<Handle<GameObject>> lotVehicleWaypoints;
    bool loopInTrack = false;
    bool isTapped = false;
    bool isLevelFailed = false;
    int currentLevel = 0;
    std::shared_ptr<Material> exitMat;
    Handle<AudioSource> audioSource;
    Handle<AudioSource> sfxAudioSource;
    Handle<AudioSource> BGM;
    std::string crashClip;
    std::string completeSound;
    std::string failSound;
    std::string carExit;
    GameManager* gameManager = nullptr;
    SaveData* databaseInstance = nullptr;
    int levelReward = 0;
    bool failFlag = false;
    std::shared_ptr<AsyncLoad> sceneOpr;

    void start() override;
    void on_application_pause(bool paused) override;

    void OnPointerFunction(int status);
    void CarExit();
    void LevelFail();
    void RrewardedInterCompleted();
    void Pause();
    void Resume();
    void NextLevel();
    void RestartLevel();
    void MainMenu();
    void SetIDs();

    // What the screen shows (also sent to the UI elements), for tests and the bot.
    bool isCompleted() const { return completed_; }
    std::string levelTextShown;
    std::string coinsRewardShown;
    float fillShown = 0.0f;

private:
    void AssignLevel();
    Routine CompleteSequence();
    Routine FailSequence();
    Routine LoadScene(std::string name);
    void set_fill(float amount);
    void set_music_object(bool on);
    void sort_queue();

    bool completed_ = false;    // the completion has been paid
    int completedLevel_ = 0;    // the stored level number that was paid
    bool bonusPaid_ = false;    // the complete panel's bonus, once per completion
    bool loading_ = false;
};

}  // namespace sy
