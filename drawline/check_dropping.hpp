#pragma once
// In the small car scene: anything tagged "Land" falling into this trigger starts the scene again.
#include "platform/scene/behaviour.hpp"

namespace sy {

class check_Dropping : public Behaviour {
public:
    static void describe(Describe<check_Dropping>&) {}
    void on_trigger_enter_2d(Collider2D& other) override;
};

}  // namespace sy
