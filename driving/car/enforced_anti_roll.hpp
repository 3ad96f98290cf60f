#pragma once
// On a car: in a long jump, turns the car step by step to the slope of the ground it is going to land on,
// so it comes down on its wheels. Runs by itself after a set air time, or when a trigger asks for it.
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class VehicleController;

class EnforcedAntiRoll : public Behaviour {
public:
    static void describe(Describe<EnforcedAntiRoll>& d);

    Handle<VehicleController> playerCar;  // the car on this object when not set
    int groundLayer = 0;                  // layer mask of the ground
    bool fixAutomatically = false;
    float airTimeRequiredForActivation = 0.0f;
    float lastAirTime = 0.0f;
    float airTime = 0.0f;
    bool isDebug = false;
    glm::vec3 playerVelocity{0.0f};
    bool fixingRot = false;

    void start() override;
    void update() override;
    void FixRotation();

private:
    Routine Correct();
    RoutineId correction_ = 0;
};

}  // namespace sy
