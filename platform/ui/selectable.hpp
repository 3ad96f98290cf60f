#pragma once
// The base of UI controls (buttons, toggles, sliders, input fields): whether the control takes input and
// the colour tint of its target graphic for each state: normal, highlighted (pointer over it), pressed
// and disabled. While enabled it can take the keys' and pads' focus (ui_focus.hpp).
#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_events.hpp"

namespace sy {

class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerEnterExitHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // none: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    // Keys and pads (ui_focus.hpp): the focus lands here when this control's screen or panel opens; a
    // control that is not focusable (an on-screen pedal) is left to the pointer.
    bool mainAction = false;
    bool focusable = true;

    static void describe(Describe<Selectable>& d);
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void late_update() override;

    void set_interactable(bool on) { interactable = on; }
    // Interactable, active, and not inside a canvas group that forbids interaction.
    bool is_interactable() const;

    enum class State { Normal, Highlighted, Pressed, Disabled };
    State state() const;
    bool pressed() const { return press_count_ > 0; }

    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_pointer_enter(const PointerEvent& e) override;
    void on_pointer_exit(const PointerEvent& e) override;

protected:
    Graphic* target() const;
    int press_count_ = 0;
    int hover_count_ = 0;
};

}  // namespace sy
