#pragma once
// The mode panel's locks: each mode button opens when any one of its rules is met (career progress, or a
// number of reward videos watched for it). The panel restores the saved locks and video counts when it
// opens, evaluates the rules, stores the result in the save record and shows it: a locked mode's button is
// disabled with its lock badge, an explanation and, when it has one, a watch-videos button.
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;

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

    static void describe(Describe<ModeSelection>& d);
    void on_enable() override;

    void ConsumeRewardedVideoForMode(int modeIndex);
    static std::string GetDisplayableModeName(GameMode mode);

    void CheckGameModesLockStatus();
    void UpdateUi();
    void LocalSaveGameModesData();
    void LocalLoadGameModesData();
};

}  // namespace sy
