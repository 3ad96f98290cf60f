#pragma once
// What the session record needs of a driving level controller: its level check and its timer flag.
// The driving controller derives from this, so track objects can report through GameManager without
// the core knowing the driving game.
#include "platform/scene/behaviour.hpp"

namespace sy {

class GameControllerBase : public Behaviour {
public:
    // While true the level's clock stands still.
    bool TimerPaused = false;

    // Checks the level after an objective is done (0) or the level is lost (the reason's index).
    virtual void OnLevelCheck(int reasonIndex) = 0;

    static void describe(Describe<GameControllerBase>& d) { d.field("TimerPaused", &GameControllerBase::TimerPaused); }

    // Class-wide: a vehicle won by the test-drive reward video, spawned once by the next driving level
    // (set by the menus' test-drive offer, cleared by the controller once it has spawned it).
    static int& rewaredPlayer();
    static bool& isRewardedPlayer();
};

}  // namespace sy
