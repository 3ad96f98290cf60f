#pragma once
// A fail zone (water, the void under a gap): entering it loses the level, or in free mode puts the car back.
#include "platform/scene/behaviour.hpp"

namespace sy {

class LevelFailTrigger : public Behaviour {
public:
    bool playerTriggered = false;
    static void describe(Describe<LevelFailTrigger>& d) {
        d.field("playerTriggered", &LevelFailTrigger::playerTriggered).op("ClearTriggered", &LevelFailTrigger::ClearTriggered);
    }
    void on_trigger_enter(Collider3D& other) override;
    // Ends the 0.5 s guard against repeated entries.
    void ClearTriggered() { playerTriggered = false; }
};

}  // namespace sy
