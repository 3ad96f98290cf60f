#pragma once
// The state of one Parking Jam level: how many vehicles it has and how many have left through the barrier,
// the parked counter, and the once-only decision between completion and failure. A boss level also fails
// when its moves are used up and every vehicle has come to rest with some still in the lot.
#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class SwipeManager;
struct SaveData;

class ParkingJamLevel : public Behaviour {
public:
    static void describe(Describe<ParkingJamLevel>& d);
    static ParkingJamLevel* instance();

    int totalVehicles = 0;
    int vehiclesParked = 0;
    Handle<GameObject> countBar;
    Handle<Text> counterText;
    bool flag = false;
    Handle<GameObject> hurldesParentObj;
    Handle<GameObject> vehiclesContainer;
    Handle<GameObject> characters;
    Handle<GameObject> envGO;
    bool isBossLevel = false;
    int totalMoves = 0;
    // A car-out level is won when its marked vehicle has left through the barrier.
    bool isCarOutLevel = false;
    bool carOutVehicleParked = false;
    Handle<SwipeManager> _swipeManager;
    SaveData* _saveData = nullptr;
    // The level failed because a boss level's moves ran out (a revive then gives moves, not a vehicle).
    bool outOfMoves = false;

    void awake() override;
    void start() override;
    void update() override;

    void CheckCompletionStatus();
    void CheckFailStatus();
    // Writes "parked/total" into the counter.
    void UpdateCounter();

private:
    SwipeManager* controller();
    float restingFor_ = 0.0f;  // seconds every vehicle has stood still with no move left
};

}  // namespace sy
