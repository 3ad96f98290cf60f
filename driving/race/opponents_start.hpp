#pragma once
// Holds a race's computer opponents on the grid until the player may drive (the countdown's "GO!"), then
// lets them go, once.
#include "platform/scene/behaviour.hpp"

namespace sy {

class OpponentsStart : public Behaviour {
public:
    static void describe(Describe<OpponentsStart>&) {}
    void update() override;
};

}  // namespace sy
