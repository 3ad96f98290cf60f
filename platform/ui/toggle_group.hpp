#pragma once
// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    static void describe(Describe<ToggleGroup>& d);

    void register_toggle(Toggle* t);
    void unregister_toggle(Toggle* t);
    // Called by a toggle that was switched on: the others go off.
    void notify_toggle_on(Toggle* t, bool notify);
    bool any_toggles_on() const;
    void set_all_toggles_off();
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> active_toggles() const;

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace sy
