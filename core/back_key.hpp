#pragma once
// The way back, as the phone's back key, the desktop's Escape key and a pad's B button work: of all enabled back handlers
// the one enabled last is on top, and a press goes to it alone. A screen puts one on its controller (pause
// the level, open the exit confirmation, or go back to the hub); each panel puts one on its own object, so
// opening the panel puts it on top and closing it (switching the object off) hands the key back to what
// was below. A handler with nothing to do swallows the key (a loading overlay). While a full-screen ad shows,
// the key is not the game's.
//
// What a press does, in order: the `onBack` calls if there are any; else loading `backScene` if it is
// set; else switching its own object off when `closeSelf` is set. `Back()` does the same for an on-screen
// back button. At most one handler acts per frame, so the panel a handler opens does not take the same
// press.
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"

namespace sy {

class BackKey : public Behaviour {
public:
    EventList onBack;
    std::string backScene;
    bool closeSelf = false;

    static void describe(Describe<BackKey>& d);
    void on_enable() override;
    void on_disable() override;
    void update() override;

    void Back();
    // The handler a press would go to now, or none.
    static BackKey* top();
    // Whether the back key (Escape, the phone's back key, a pad's B; while driving the pause binding, Start)
    // went down this frame.
    static bool pressed(App& app);
};

}  // namespace sy
