#pragma once
// A marker placed along a track for the computer drivers: the speed to brake down to there.
#include "platform/scene/behaviour.hpp"

namespace sy {

class AIBrakeZone : public Behaviour {
public:
    static void describe(Describe<AIBrakeZone>& d) { d.field("targetSpeed", &AIBrakeZone::targetSpeed); }
    float targetSpeed = 50.0f;
};

}  // namespace sy
