#pragma once
// The race HUD's position line ("POS 2/4"): the player's rank among the racers, once the ranking runs.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class RaceRankText : public Behaviour {
public:
    static void describe(Describe<RaceRankText>&) {}
    void update() override;

private:
    Handle<GameObject> player_;  // the car tagged "Player", looked up again once it is gone or switched off
};

}  // namespace sy
