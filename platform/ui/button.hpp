#pragma once
// A button: a click (pressed and released over the button) runs `onClick`. `onPointerDown` and
// `onPointerUp` run when a finger goes down on the button and when it lifts again, for held on-screen
// controls (a nitro or pedal button). A button that is not interactable runs none of them.
#include "platform/scene/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace sy {

class Button : public Selectable, public PointerClickHandler {
public:
    EventList onClick;
    EventList onPointerDown;
    EventList onPointerUp;

    static void describe(Describe<Button>& d);

    // Runs onClick as a click would (also the scripted "click").
    void on_pointer_click() override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    // Held down by at least one finger.
    bool is_held() const { return pressed(); }
};

}  // namespace sy
