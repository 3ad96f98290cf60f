/*
 * Runs an on/off switch whose setters and clicks go through apply, which updates the value, the
 * graphic, the group and the listeners in that order. Enabling joins the group and disabling
 * leaves it. The group handle is kept meanwhile, so the next enable can join again.
 */
#include "platform/ui/toggle.hpp"

#include "platform/ui/toggle_group.hpp"

namespace sy {

void Toggle::describe(Describe<Toggle>& d) {
    d.inherit<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("set_is_on", &Toggle::set_is_on)
        .op("Click", &Toggle::on_pointer_click);
}

void Toggle::awake() {
    Selectable::awake();
    // apply refreshes the graphic only on a change, so the starting value is shown here.
    update_graphic();
}

void Toggle::on_enable() {
    Selectable::on_enable();
    if (ToggleGroup* g = group.get()) {
        g->register_toggle(this);
        // A group keeps one toggle on: a second one that starts on gives way.
        if (isOn)
            for (Toggle* other : g->active_toggles())
                if (other != this) {
                    set_is_on_without_notify(false);
                    break;
                }
    }
}

void Toggle::on_disable() {
    Selectable::on_disable();
    if (ToggleGroup* g = group.get()) g->unregister_toggle(this);
}

void Toggle::on_destroy() {
    if (ToggleGroup* g = group.get()) g->unregister_toggle(this);
}

void Toggle::set_group(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->unregister_toggle(this);
    group = Handle<ToggleGroup>(g);
    if (g && is_active_and_enabled()) {
        g->register_toggle(this);
        // Here the newcomer wins and the others go off, unlike in on_enable, where it gives way.
        if (isOn) g->notify_toggle_on(this, true);
    }
}

void Toggle::set_is_on(bool on) { apply(on, true); }
void Toggle::set_is_on_without_notify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    ToggleGroup* g = group.get();
    // The last toggle on in a group that needs one stays on.
    if (!on && isOn && g && !g->allowSwitchOff && is_active_and_enabled()) {
        bool other_on = false;
        for (Toggle* t : g->active_toggles())
            if (t != this) other_on = true;
        if (!other_on) return;
    }
    if (on == isOn) return;
    // Set before the group is told: when the group asks the old toggle to go off, the check above
    // must already find this one on. The old toggle's listeners run before this one's.
    isOn = on;
    update_graphic();
    if (on && g && is_active_and_enabled()) g->notify_toggle_on(this, notify);
    if (notify) onValueChanged.invoke(isOn);
}

void Toggle::update_graphic() {
    if (Graphic* gr = graphic.get()) gr->set_enabled(isOn);
}

void Toggle::on_pointer_click() {
    if (!is_interactable()) return;
    set_is_on(!isOn);
}

}  // namespace sy
