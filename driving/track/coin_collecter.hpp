#pragma once
// A coin item on the track: touching it sends one coin flying to the HUD coin counter and hides the coin
// for good. The counter's count pays 10 coins each at the finish.
#include "platform/scene/behaviour.hpp"

namespace sy {

class CoinCollecter : public Behaviour {
public:
    int coinToAdd = 1;  // kept for the scene files; the counter counts items, not this
    float spinSpeed = 180.0f;
    static void describe(Describe<CoinCollecter>& d) {
        d.field("coinToAdd", &CoinCollecter::coinToAdd).field("spinSpeed", &CoinCollecter::spinSpeed);
    }
    void update() override;
    void on_trigger_enter(Collider3D& other) override;
};

}  // namespace sy
