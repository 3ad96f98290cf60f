#pragma once
// The revive panel: shows the picture of the pedestrian that was hit and offers a reward video that brings
// the level back (the vehicle goes back where the player last touched it, or, when others remain, counts
// as parked out). Without internet it gives up after 3 seconds and the level fails.
#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class ParkingJamLevel;
class SwipeManager;

class ReviveController : public Behaviour {
public:
    static void describe(Describe<ReviveController>& d);

    Handle<SwipeManager> _swipeManager;
    Handle<ParkingJamLevel> _parkingJamLevel;
    Handle<GameObject> reviveBtn;
    Handle<Text> toastMsg;
    Handle<GameObject> closeBtn;

    void on_enable() override;
    // Moves a revive gives a boss level that ran out of them.
    static constexpr int kExtraMoves = 5;

    void ReviveReward();
    // A reward video paid out for more moves.
    void MovesReward();
    void RewardInter_ReviveSuccess();
    void RewardInter_ReviveSkipped();
    void FailMethod();

private:
    Routine ReviveLater();
    Routine MovesLater();
    void ReturnToLevel(SwipeManager& sm, ParkingJamLevel* lvl);
    Routine FailLater(float seconds);
    Routine Toast(std::string message);
    void Revive();
    void SetInteractable(const Handle<GameObject>& button, bool on);
};

}  // namespace sy
