#pragma once
// Settings shared by every car of the run, and the scene's active player vehicle.
#include "platform/scene/handle.hpp"

namespace sy {

class App;
class VehicleController;

enum class MobileControls { TouchButtons = 0, Accelerometer = 1, SteeringWheel = 2, Joystick = 3 };

struct VehicleSettings {
    bool auto_gear = true;     // gears change by themselves
    bool auto_reverse = true;  // holding the brake at a standstill reverses
    MobileControls mobile_controls = MobileControls::TouchButtons;
    Handle<VehicleController> active_player;  // the car the player drives now

    static VehicleSettings& of(App& app);
};

}  // namespace sy
