#pragma once
// The ad-free session offer: after its reward video, no banner for the rest of the run.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Vela_OfferWall : public Behaviour {
public:
    bool EnabeOfferWall = true;
    Handle<GameObject> OfferWall;

    static void describe(Describe<Vela_OfferWall>& d);
    void start() override;
    void RewardedVideoCompleted();
};

}  // namespace sy
