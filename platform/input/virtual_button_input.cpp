/*
 * Turns Press and Release calls into the held state of a named button in the app's input. pressed_
 * remembers a press so that on_disable sends a release only for a button still held.
 */
#include "platform/input/virtual_button_input.hpp"

#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void VirtualButtonInput::describe(Describe<VirtualButtonInput>& d) {
    d.field("buttonName", &VirtualButtonInput::buttonName)
        .op("Press", &VirtualButtonInput::Press)
        .op("Release", &VirtualButtonInput::Release);
}

void VirtualButtonInput::Press() {
    if (buttonName.empty()) return;
    pressed_ = true;
    app().input().virtual_button(buttonName, true);
}

void VirtualButtonInput::Release() {
    if (buttonName.empty()) return;
    pressed_ = false;
    app().input().virtual_button(buttonName, false);
}

void VirtualButtonInput::on_disable() {
    if (pressed_) Release();
}

}  // namespace sy
