/*
 * Turns key presses into motor commands for one wheel joint, until touching an object tagged
 * "Finish" stops the motor and reports completion.
 */
#include "drawline/car_control.hpp"

#include "drawline/manager_game.hpp"
#include "platform/input/input.hpp"
#include "platform/physics2d/collider2d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void CarControl::describe(Describe<CarControl>& d) {
    d.field("wj", &CarControl::wj).field("speedCar", &CarControl::speedCar).field("finishController", &CarControl::finishController);
}

void CarControl::update() {
    WheelJoint2D* joint = wj.get();
    if (!joint) return;
    const Input& in = app().input();
    if (in.get_key_down("A") || in.get_key_down("D")) {
        // A is tested first, so it wins when both go down in one frame; with speedCar 1000, A
        // gives 1000 and D gives -1000.
        mo.motorSpeed = in.get_key_down("A") ? speedCar : -speedCar;
        mo.maxMotorTorque = 1000.0f;
        joint->set_motor(mo);
        joint->set_use_motor(true);
    }
    if (in.get_key_up("A") || in.get_key_up("D")) joint->set_use_motor(false);
}

void CarControl::on_trigger_enter_2d(Collider2D& other) {
    // The flag lets the finish count once, even if more trigger contacts arrive afterwards.
    if (finishController || !other.game_object().compare_tag("Finish")) return;
    if (WheelJoint2D* joint = wj.get()) joint->set_use_motor(false);
    if (auto* manager = app().find_object_of_type<ManagerGame>()) manager->GameComplete();
    set_enabled(false);
    finishController = true;
}

}  // namespace sy
