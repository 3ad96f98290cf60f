#pragma once
// Shows and hides its own object, for dialog buttons (help, exit, close).
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class DialogSwitch : public Behaviour {
public:
    static void describe(Describe<DialogSwitch>& d) { d.op("Show", &DialogSwitch::Show).op("Hide", &DialogSwitch::Hide); }
    void Show() { game_object().set_active(true); }
    void Hide() { game_object().set_active(false); }
};

}  // namespace sy
