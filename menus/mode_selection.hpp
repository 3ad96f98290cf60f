#pragma once
// The mode panel's locks: each mode button opens when any one of its rules is met (career progress, or a
// number of reward videos watched for it). The panel restores the saved locks and video counts when it
// opens, evaluates the rules, stores the result in the save record and shows it: a locked mode's button is
// disabled with its lock badge, an explanation and, when it has one, a watch-videos button; a tap on the
// lock says in a toast how to open the mode.
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Text;

struct ModeUnlockMechanism {
    ModeUnlockType unlockType = ModeUnlockType::LevelPassed;
    LevelPassedType levelPassedType = LevelPassedType::CareerModeLevels;
    int value = 0;  // LevelPassed: career level to reach; RewardedVideo: videos still to watch
    static void describe(Describer<ModeUnlockMechanism, ModeUnlockMechanism>& d);
};

struct GameModeEntry {
    GameMode mode = GameMode::MegaRamp;
    Handle<Button> modeBtn;                  // children "Lock" (badge) and "Description" (text)
    Handle<GameObject> rewardedVideoButton;  // optional; its first text shows the count
    bool isLocked = false;
    std::vector<ModeUnlockMechanism> unlockMechanisms;
    static void describe(Describer<GameModeEntry, GameModeEntry>& d);
};

class ModeSelection : public Behaviour {
public:
    std::vector<GameModeEntry> _gameModes;
    Handle<Text> messageText;  // optional: says how to open a locked mode; its parent (a plate) shows meanwhile

    static void describe(Describe<ModeSelection>& d);
    void on_enable() override;

    void ConsumeRewardedVideoForMode(int modeIndex);
    static std::string GetDisplayableModeName(GameMode mode);
    // Bound to a locked tile's lock: shows HowToUnlock of that mode in the toast.
    void ShowHowToUnlock(int modeIndex);
    // "To open GT STUNTS: reach level 3 of Career Mode or watch 2 videos." (empty for an open mode).
    std::string HowToUnlock(int modeIndex) const;
    void HideHint();

    void CheckGameModesLockStatus();
    void UpdateUi();
    void LocalSaveGameModesData();
    void LocalLoadGameModesData();
};

}  // namespace sy
