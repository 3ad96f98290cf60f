#pragma once
// The hub: the player's avatar, name and coin balance, the one-time welcome reward and profile prompt, the
// stored volumes, the banner, and the mode panel whose buttons write the chosen mode into the session and
// load the next scene behind the loading view. A target scene this build does not contain shows a
// "coming soon" toast instead of a failed load.
//
// The windows that open by themselves (the welcome gift, the daily calendar, the profile prompt) open one
// at a time, each once no other window of the hub is open, and only after the start-up's app-open ad is
// over, so that no ad lands on a window that waits for a tap.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class AudioSource;
class Image;
class Text;
class SaveData;
class Vela_DailyRewards;
struct AsyncLoad;

class Vela_MainMenu : public Behaviour {
public:
    Scenes NextScene = Scenes::PlayerSelection;
    Handle<AudioSource> bgMusic;
    std::vector<std::string> avaterImages;  // pictures below content/, by playerAvatarIndex
    Handle<Image> selectedAvatarFrame;
    Handle<Text> playerName;
    Handle<Text> availableCoins;
    Handle<GameObject> welcomeRewardPanel;
    Handle<GameObject> profileSetAskPanel;
    Handle<GameObject> HelpScreen;
    Handle<GameObject> ExitDialogue;
    Handle<GameObject> loadingScreen;
    Handle<Image> loadingFillBar;
    Handle<GameObject> modeSelectionpanel;
    SaveData* DataBaseInstance = nullptr;
    std::shared_ptr<AsyncLoad> LoadAsync;

    // Configuration of this build.
    Handle<Text> messageText;  // toast for scenes that are not in this build yet
    Handle<Vela_DailyRewards> dailyRewards;  // the calendar, opened in its turn (its own opening is off)
    float appOpenWait = 8.0f;  // real seconds the windows wait at most for the start-up's app-open ad
    std::string rateUsUrl = "https://play.google.com/store/apps/details?id=com.stuntyard.game";
    std::string moreFunUrl = "https://play.google.com/store/apps/dev?id=stuntyard";

    static void describe(Describe<Vela_MainMenu>& d);
    void start() override;

    void PlayBtn();
    void selectMode(int mode);
    void load(const std::string& name);
    void WelComeReward();
    void UpdateCoins();
    void CollectReward();
    void UpdateProfile();
    void ShowRateUs();
    void MoreFunBtn();
    void openPrivacyPolicy(const std::string& link);
    void Exit();
    void ResetSaveData();

    // The scene `name` can be loaded; otherwise the "coming soon" toast shows and this returns false.
    bool scene_available(const std::string& name);
    // A window (a MenuPanel) of the hub is open.
    bool window_open() const;

private:
    Routine StartSequence();
    Routine loadScene(std::string name);
    Routine OpenStartWindows(bool first_time);
    bool welcome_paid_ = false;  // the welcome reward was taken from the panel now showing
    bool loading_ = false;
};

}  // namespace sy
