#pragma once
// The parking bay: while the player's car stays in it the bay bar fills; a full bar parks the car, completes
// the level and sets off the confetti. Leaving early empties the bar.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class VehicleController;

class ParkingComplete : public Behaviour {
public:
    static void describe(Describe<ParkingComplete>& d);

    static constexpr float kFillDelay = 0.8f;  // each fill step lands this long after its physics step
    static constexpr float kFillStep = 0.005f;

    Handle<GameObject> Sparkls;            // "Confetti_02"
    Handle<GameObject> confetiParticles;   // "ConfettiBlastRainbow"
    Handle<VehicleController> playerCar;

    void start() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_stay(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;
    float fill() const;

private:
    Routine Celebrate();
    int stays_ = 0;  // physics steps the car has stood in the bay since it came in
    bool done_ = false;
};

}  // namespace sy
