/*
 * Keeps handles to its registered toggles and switches them through their own setters.
 * Toggle::apply reads active_toggles and allowSwitchOff back to decide whether a toggle may go
 * off. The toggle passed to notify_toggle_on must therefore already be on.
 */
#include "platform/ui/toggle_group.hpp"

#include <algorithm>

#include "platform/ui/toggle.hpp"

namespace sy {

void ToggleGroup::describe(Describe<ToggleGroup>& d) {
    d.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).op("SetAllTogglesOff", &ToggleGroup::set_all_toggles_off);
}

void ToggleGroup::register_toggle(Toggle* t) {
    for (const auto& h : toggles_)
        if (h.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::unregister_toggle(Toggle* t) {
    // Handles that have become empty are dropped in the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::notify_toggle_on(Toggle* t, bool notify) {
    // The loop runs over a copy of the list, so a listener that registers or unregisters a toggle
    // does not disturb it.
    for (Toggle* other : toggles()) {
        if (other == t || !other->isOn) continue;
        if (notify) other->set_is_on(false);
        else other->set_is_on_without_notify(false);
    }
}

bool ToggleGroup::any_toggles_on() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::set_all_toggles_off() {
    const bool old = allowSwitchOff;
    // Otherwise the last toggle still on would refuse in apply and stay on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->set_is_on(false);
    allowSwitchOff = old;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : toggles_)
        if (Toggle* t = h.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn) out.push_back(t);
    return out;
}

}  // namespace sy
