#pragma once
// The race HUD's position line ("POS 2/4"): the player's rank among the racers, once the ranking runs.
#include "platform/scene/behaviour.hpp"

namespace sy {

class RaceRankText : public Behaviour {
public:
    static void describe(Describe<RaceRankText>&) {}
    void update() override;
};

}  // namespace sy
