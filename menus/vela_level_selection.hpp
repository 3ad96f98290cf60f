#pragma once
// The level grid of the current driving mode: opens the levels the player has reached, marks the passed
// ones and the next one, and starts the chosen level in the driving scene ("ParkingMode" for parking). It also
// tells the session how many playable levels the mode's set has.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class AudioSource;
class Button;
class Image;
class Text;
class SaveData;
struct AsyncLoad;

class Vela_LevelSelection : public Behaviour {
public:
    Handle<GameObject> MegaRmapModeLevelsPanel, MegaRmapModeLevelsScroller;
    int MegaRmapModePlayableLevels = 6;
    Handle<GameObject> gtStuntModeLevelsPanel, gtStuntModeLevelsScroller;
    int gtStuntsModePlayableLevels = 6;
    Handle<GameObject> challegeClimbModeLevelsPanel, challegeClimbModeLevelsScroller;
    int challegeModePlayableLevels = 6;
    Handle<GameObject> hardModeLevelsPanel, hardModeLevelsScroller;
    int hardModePlayableLevels = 6;
    Handle<GameObject> parkingModeLevelsPanel, parkingModeLevelsScroller;
    int parkingModePlayableLevels = 20;

    Scenes PreviousScene = Scenes::PlayerSelection;
    Scenes NextScene = Scenes::GamePlay;
    bool Locked = true;
    int PlayableLevels = 6;
    Handle<GameObject> LevelsPanel;
    Handle<GameObject> LoadingScreen;
    Handle<Image> FillBar;
    Handle<Text> pecentageText;
    Handle<Text> tipTextOnLoading;
    std::vector<std::string> tips;
    Handle<Text> availableCoins;
    std::string levelPlayed, nextLevel;  // pictures below content/
    Handle<AudioSource> ButtonClick, bgMusic;
    std::vector<Handle<Button>> LevelButtons;
    std::shared_ptr<AsyncLoad> async;
    SaveData* DataBaseInstance = nullptr;
    bool isLoadingTipShown = false;

    Handle<Text> messageText;  // "coming soon" toast for driving scenes not in this build yet
    // A time trial runs on the career grid; its title then reads this instead of the career's name.
    Handle<Text> timeTrialTitleText;
    std::string timeTrialTitle = "TIME TRIAL";
    // The environment choice on the way into a level: shown for the modes whose levels play in one of the
    // five environments (not parking, whose lots bring their own surroundings).
    Handle<GameObject> environmentPanel;

    static void describe(Describe<Vela_LevelSelection>& d);
    void start() override;

    void PlayLevel(int level);
    void BackBtn();
    void ShowLoadingTip();
    void CacheButtons();
    void LevelsInit();

private:
    // Each open tile's best time and, against the level's par, its medal.
    void ShowBestTimes();
    Routine StartSequence();
    Routine LevelStart();
    Routine BackSequence();
    void StayIfFailed();
    bool leaving_ = false;
};

}  // namespace sy
