#pragma once
// Escape (and a phone's back key) on a menu screen: closes the window on top; with no window open it runs
// the screen's own back action (the hub's exit confirmation, the garage's way back to the hub).
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"

namespace sy {

class MenuBackKey : public Behaviour {
public:
    EventList onBackWithNothingOpen;

    static void describe(Describe<MenuBackKey>& d);
    void update() override;
    // What one press does; public for the timeline's key events and for tests.
    void Back();
};

}  // namespace sy
