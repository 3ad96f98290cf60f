#pragma once
// The keyboard car of the small car scene: A and D drive the wheel motor back and forth.
#include "platform/physics2d/wheel_joint2d.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class CarControl : public Behaviour {
public:
    static void describe(Describe<CarControl>& d);
    Handle<WheelJoint2D> wj;
    JointMotor2D mo;
    float speedCar = 1000.0f;
    bool finishController = false;

    void update() override;
    void on_trigger_enter_2d(Collider2D& other) override;
};

}  // namespace sy
