#pragma once
// The Draw Line scene's controller: picks the level from the save record, switches it on, runs the
// complete and fail sequences with their rewards, ads and analytics, and handles pause, resume, restart,
// next level and the way back to the menu.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "core/save_data.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class GameManager;
class GameObject;
class LinesDrawer;
class AudioSource;


struct DrawLineUI {
    Handle<GameObject> handPointer;
    Handle<GameObject> pausePanel;
    Handle<GameObject> completePanel;
    Handle<GameObject> failedPanel;
    Handle<GameObject> loading;
    Handle<GameObject> fillbar;
    Handle<GameObject> levelText;
    Handle<GameObject> coinsText;
    static void describe(Describer<DrawLineUI, DrawLineUI>& d);
};

struct DrawLine_Sound {
    std::string marker;
    std::string confeti;
    std::string Win;
    std::string failed;
    Handle<AudioSource> audioSource;
    static void describe(Describer<DrawLine_Sound, DrawLine_Sound>& d);
};

class Drawline_GamePlay : public Behaviour {
public:
    static void describe(Describe<Drawline_GamePlay>& d);
    // The first controller started in the scene.
    static Drawline_GamePlay* instance();

    Scenes mainMenu = Scenes::MainMenu;
    int debugLevel = 1;
    DrawLineUI UI;
    DrawLine_Sound Sfx;
    Handle<GameObject> playerCar;
    Handle<GameObject> externalCar;
    Handle<LinesDrawer> linesDrawer;
    GameManager* gameManager = nullptr;
    std::vector<Handle<GameObject>> Levels;
    bool isDebug = false;
    bool isPaused = false;
    int currentLevel = 0;
    int levelReward = 0;
    float delay0_1 = 0.1f;
    SaveData* DataBaseInstance = nullptr;

    // What the screen's texts and progress bar show (also sent to the UI elements).
    std::string levelTextShown;
    std::string coinsTextShown;
    float fillAmount = 0.0f;

    void start() override;
    void on_destroy() override;

    void Pause();
    void Resume();
    void Restart();
    void Next();
    void MainMenu();
    void OnFailed();
    void RewardedInterReward();
    void Finish();
    // One outcome per attempt: whichever of the finish and a failure the car reaches first ends the level,
    // and the other is ignored. The finish flag and the fail zones claim it the moment the car gets there
    // (the finish shows its card a second later); false when the other outcome came first.
    bool ClaimOutcome(bool won);
    void PlaySound(const std::string& clip);
    void InitializeGame();
    Routine LoadScene(std::string name);

private:
    Routine StartSequence();
    Routine CompleteSequence();
    Routine FailSequence();
    void set_text(const Handle<GameObject>& target, const std::string& text, std::string& shown);
    void set_fill(float amount);
    void drop_current_line();
    AudioSource* car_engine_sound() const;
    // The outcome's sequence runs once; false (and a warning) for a second run or the other outcome.
    bool begin_outcome(bool won);
    enum class Outcome { None, Won, Lost };
    Outcome outcome_ = Outcome::None;
    bool outcome_shown_ = false;
    std::unique_ptr<SaveData> debugRecord_;
};

}  // namespace sy
