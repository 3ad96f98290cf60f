#pragma once
// A pointer (a tutorial hand or arrow) that shakes once when shown and then hides itself.
#include "platform/scene/behaviour.hpp"

namespace sy {

class ShakingArm : public Behaviour {
public:
    static void describe(Describe<ShakingArm>& d) { d.op("Hide", &ShakingArm::Hide); }
    void on_enable() override;
    void Hide();
};

}  // namespace sy
