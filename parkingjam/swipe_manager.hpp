#pragma once
// The Parking Jam scene's controller. It reads the player's swipes (a touch on a vehicle selects it, a
// swipe of 15 pixels or more sends it forward or backward along its axis) and runs the level's life:
// start, pop-ups, completion and failure with their sounds, panels, coins, saved progress, analytics and
// ads, the reward offers (skip, double coins, revive) and the way back to the hub.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class AudioSource;
class GameManager;
class MovementScript;
class MyAdsManager;
class ParkingJamLevel;
struct SaveData;

class SwipeManager : public Behaviour {
public:
    static void describe(Describe<SwipeManager>& d);
    static SwipeManager* instance();

    // Gesture flags of the current frame, published for other code.
    struct Gestures {
        bool tap = false, swipeLeft = false, swipeRight = false, swipeUp = false, swipeDown = false;
    };
    static Gestures& gestures();

    // Input.
    bool isDraging = false;
    glm::vec2 startTouch{0.0f};
    glm::vec2 swipeDelta{0.0f};
    Handle<MovementScript> ms;
    bool swipingEnabled = false;
    bool isRevive = false;

    // Flow.
    Handle<GameObject> levelCam;
    Handle<GameObject> gameplayScene;
    int levelNum = 1;
    int totalLevels = 30;
    Handle<Text> availableCoins;
    Handle<GameObject> HUD;
    Handle<AudioSource> WinSound, FailSound, Bg;
    Handle<GameObject> LoadingScreen, completePanel, failPanel, pausePanel;
    Handle<GameObject> levelCompleteBtns, gameCompleteBtns, levelFailButtons;
    Handle<GameObject> grannyPanel;
    Handle<Text> grannyText;
    std::vector<std::string> grannyTextArr;
    std::vector<Handle<GameObject>> grannySpritesArr;
    Handle<GameObject> revivePenal;
    Handle<GameObject> CountdownForRewardedInterAd;
    Handle<Text> CountdownText;
    Handle<GameObject> rewardedInterSuccessPopUp;
    Handle<Text> coins2xText;
    Handle<Text> levelText, commentText, failCommentText, scoreText, totalCoins, failTotalCoins;
    Handle<GameObject> inGameSkipLevelButton, onfailScreenSkipLevelButton, reviveForMovesBtn, reviveToResetBtn;
    Handle<GameObject> lastVehicle;
    Handle<GameObject> lastWalker;
    std::vector<std::string> commentsArr, failCommentsArr;
    std::vector<Handle<GameObject>> emojiesArr, failEmojiesArr;
    bool levelFailed = false;
    bool reviveUsed = false;
    Handle<GameObject> snapshotOnHit;
    std::vector<Handle<AudioSource>> audioSrcArr, engineSrcArr;
    std::string hitSound, parkSound, skidSound;
    int oneShotClipCounter = 0;
    int engineSoundCounter = 0;
    SaveData* _saveData = nullptr;
    Handle<MyAdsManager> _adsManager;
    GameManager* _gameManager = nullptr;
    Handle<ParkingJamLevel> _parkingJamLevel;
    float delay = 0.1f;
    float countDownTimerDelay = 1.0f;
    bool lastLevelFlag = false;
    // A boss level's moves left, shown while it is played.
    Handle<Text> movesText;
    // What the completion paid, and whether it has been paid (a completion pays the level's coins once).
    int levelReward = 0;
    bool levelRewardPaid = false;

    void awake() override;
    void start() override;
    void on_enable() override;
    void update() override;

    void MobileInputs();
    void MagnitudeCalculation();
    void Reset();

    // Bound to buttons.
    void NextLevel();
    void RestartLevel();
    void RestartLevelOnCompletePanl();
    void Home();
    void PauseLevel();
    void ResumeLevel();
    void CheckOnPopUpClosed(GameObject* popUp);
    // The same for a button: the pop-up by its object path.
    void CheckOnPopUpClosedAt(const std::string& path);
    void UpdateCoins();
    void StartCountdownPanel();
    void SkipDoubleReward();
    void RewardSuccessCloseBtn();
    void OnRewardedInterFailedToShow();
    void DoubleRewardSuccessMethod();
    // Called when an ad offer pays out.
    void onRewardedVideoComplete();
    void RewardInter_SkipLvlSuccess();
    void onDoubleRewardComplete();
    void RewardOnRewardedInterAd();
    void RevivePanelMethod();

    // From the level.
    void LevelComplete();
    void LevelFail(bool isFail);
    void popupCheckerAfterLevelGenerated();
    void ShowBanner();
    void HideBanner();
    Routine FailSequence();
    // The vehicle just took a swipe command (a boss level counts its moves).
    void CountMove();
    // Shows a boss level's moves left on the HUD.
    void UpdateMovesText();

private:
    Routine StartSequence();
    Routine CompletionSequence();
    Routine CompleteStep();
    Routine ReloadScene();
    Routine HomeSequence();
    Routine Countdown();
    Routine BannerLater();
    Routine SkipLevelLater();
    Routine DoubleRewardLater();
    Routine SkipReloadLater();
    Routine CompleteStepLater(float seconds);
    void ShakeEmoji(GameObject& emoji);
    void SetText(const Handle<Text>& t, const std::string& s);
    void CountUp(const Handle<Text>& t, int from, int to);
    ParkingJamLevel* level();
    int Random3();
    unsigned rng_state_ = 12345u;
    RoutineId countdown_ = 0;
    bool completePanelShown_ = false;
    bool completionShown_ = false;  // the completion's event and coin count-up ran
};

}  // namespace sy
