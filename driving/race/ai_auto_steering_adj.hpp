#pragma once
// A marker placed along a track for the computer drivers: a steering adjustment there.
#include "platform/scene/behaviour.hpp"

namespace sy {

class AIAutoSteeringAdj : public Behaviour {
public:
    static void describe(Describe<AIAutoSteeringAdj>& d) { d.field("steerValue", &AIAutoSteeringAdj::steerValue); }
    float steerValue = 0.0f;
};

}  // namespace sy
