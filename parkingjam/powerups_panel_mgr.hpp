#pragma once
// Put on a panel that must keep the lot from taking swipes while it is shown.
#include "platform/scene/behaviour.hpp"

namespace sy {

class PowerupsPanelMgr : public Behaviour {
public:
    static void describe(Describe<PowerupsPanelMgr>&) {}
    void on_enable() override;
    void on_disable() override;
};

}  // namespace sy
