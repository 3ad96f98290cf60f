#pragma once
// The environment panel: one button per environment, each open once the player has come far enough in the
// current mode's levels. Picking one stores it for the next driving scene; the chosen button is highlighted
// (its animator runs and its "Selected" child, if it has one, shows).
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"
#include "platform/ui/button.hpp"

namespace sy {

struct GameplayEnvironment {
    EnvironmentEnum environmentType = EnvironmentEnum::SUNNY;
    Handle<Button> environmentSelectBtn;  // children "Lock" (badge), "TextInfo" (text), optional "Selected"
    bool locked = false;
    int unlockAfterMegaRampLevels = 0;
    int unlockAfterGtStuntsLevels = 0;
    int unlockAfterChallengeLevels = 0;
    int unlockAfterHardLevels = 0;
    int unlockAfterTimeTrialLevels = 0;
    static void describe(Describer<GameplayEnvironment, GameplayEnvironment>& d);
};

class EnvironmentSelection : public Behaviour {
public:
    static void describe(Describe<EnvironmentSelection>& d);

    std::vector<GameplayEnvironment> environments;

    void on_enable() override;
    void SelectEnvironment(int env);
    // Locks and unlocks every button by the player's progress in the current mode.
    void RefreshLocks();
};

}  // namespace sy
