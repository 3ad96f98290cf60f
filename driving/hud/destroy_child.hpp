#pragma once
// Strips every image from its object and its children when switched on (a card kept for its texts only).
#include "platform/scene/behaviour.hpp"

namespace sy {

class DestroyChild : public Behaviour {
public:
    static void describe(Describe<DestroyChild>&) {}
    void on_enable() override;
};

}  // namespace sy
