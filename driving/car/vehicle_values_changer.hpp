#pragma once
// Changes the steering helpers of the car that passes, for the rest of the level (a slippery or a
// grippy stretch).
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class VehicleValuesChanger : public Behaviour {
public:
    static void describe(Describe<VehicleValuesChanger>& d) {
        d.field("tagToCompare", &VehicleValuesChanger::tagToCompare)
            .field("steeringHelperLinearStrength", &VehicleValuesChanger::steeringHelperLinearStrength)
            .field("steeringHelperAngularStrength", &VehicleValuesChanger::steeringHelperAngularStrength);
    }
    std::string tagToCompare = "Player";
    float steeringHelperLinearStrength = 0.5f;
    float steeringHelperAngularStrength = 1.0f;

    void on_trigger_enter(Collider3D& other) override;
};

}  // namespace sy
