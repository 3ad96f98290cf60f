#pragma once
// A window of a menu screen that buttons open and close by name (the welcome card, the help view, the exit
// confirmation, the settings and profile windows). Opening plays a short pop-in on the panel's card.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class MenuPanel : public Behaviour {
public:
    Handle<GameObject> card;  // scaled in from 0.85 when the panel opens; none: no animation
    float popDuration = 0.18f;

    static void describe(Describe<MenuPanel>& d);
    void on_enable() override;

    void Open();
    void Close();
};

}  // namespace sy
