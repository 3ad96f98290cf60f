/*
 * Declares the behaviour and the six object handles it works on, which describe() exposes by name;
 * update() reads them again each time.
 */
#pragma once
// Keeps a car model's visible axles between their wheels' joints as the suspension moves.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class AxcelAdjuster : public Behaviour {
public:
    static void describe(Describe<AxcelAdjuster>& d) {
        d.field("frontAxcel", &AxcelAdjuster::frontAxcel)
            .field("rearAxcel", &AxcelAdjuster::rearAxcel)
            .field("frontLeftAxcelJoint", &AxcelAdjuster::frontLeftAxcelJoint)
            .field("frontRightAxcelJoint", &AxcelAdjuster::frontRightAxcelJoint)
            .field("rearLeftAxcelJoint", &AxcelAdjuster::rearLeftAxcelJoint)
            .field("rearRightAxcelJoint", &AxcelAdjuster::rearRightAxcelJoint);
    }
    // An axle and its two joints work as a set: if one of the three is missing, that axle stays
    // where it is while the other is still placed.
    Handle<GameObject> frontAxcel, rearAxcel;
    Handle<GameObject> frontLeftAxcelJoint, frontRightAxcelJoint, rearLeftAxcelJoint, rearRightAxcelJoint;
    void update() override;
};

}  // namespace sy
