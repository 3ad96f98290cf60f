#pragma once
// The speedometer text of the HUD: the player's car speed in km/h.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class VehicleController;
class Text;

class SpeedIndicator : public Behaviour {
public:
    static void describe(Describe<SpeedIndicator>& d) { d.field("speed", &SpeedIndicator::speed); }
    float speed = 0.0f;

    void awake() override;
    void update() override;

private:
    Handle<VehicleController> carController;
    Text* textComponent = nullptr;
};

}  // namespace sy
