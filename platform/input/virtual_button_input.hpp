#pragma once
// Drives a named virtual button (Input::get_button / get_button_down / get_button_up) from an on-screen
// control: bind the control's pointer-down list to "Press" and its pointer-up list to "Release". A
// button hidden or switched off while held lets go, so nothing stays pressed.
// Scene field: "buttonName" (e.g. "Nitro").
#include <string>

#include "platform/scene/behaviour.hpp"

namespace sy {

class VirtualButtonInput : public Behaviour {
public:
    static void describe(Describe<VirtualButtonInput>& d);

    std::string buttonName;

    void Press();
    void Release();
    bool pressed() const { return pressed_; }

    void on_disable() override;

private:
    bool pressed_ = false;
};

}  // namespace sy
