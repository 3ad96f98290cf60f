#pragma once
// An on/off switch: a click flips `isOn`, shows or hides `graphic` and runs `onValueChanged` with the
// new value. In a toggle group, switching one on switches the others off.
#include "platform/scene/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace sy {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = true;
    Handle<Graphic> graphic;  // the check mark, shown while on
    Handle<ToggleGroup> group;
    EventListOf<bool> onValueChanged;

    static void describe(Describe<Toggle>& d);
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Sets the value; runs onValueChanged when it changes. The group keeps one toggle on.
    void set_is_on(bool on);
    // Sets the value without running onValueChanged.
    void set_is_on_without_notify(bool on);
    void set_group(ToggleGroup* g);
    void on_pointer_click() override;

private:
    void apply(bool on, bool notify);
    void update_graphic();
};

}  // namespace sy
