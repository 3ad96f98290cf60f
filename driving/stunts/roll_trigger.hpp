#pragma once
// A trigger on a stunt track that throws a fast player car into one to three barrel rolls.
#include <string>
#include <vector>

#include "driving/car/barrel_roller.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioSource;

class RollTrigger : public Behaviour {
public:
    static void describe(Describe<RollTrigger>& d);

    RollDirection rollDirection = RollDirection::Left;
    RollAxies rollRotationAxies = RollAxies::Z;
    float minVelocity = 40.0f;  // world units per second; slower cars are not rolled
    int rollCount = 1;
    bool automaticRollCount = true;
    std::vector<std::string> voiceOvers;

    // The number of rolls chosen from the speed: 1 between 40 and 60, 2 between 60 and 70, otherwise 3.
    static int AutomaticRollCount(float speed);

    void start() override;
    void on_trigger_enter(Collider3D& other) override;

private:
    AudioSource* audioSource = nullptr;
};

}  // namespace sy
