#pragma once
// A failure zone: the first time the player's car enters it, the level fails a moment later.
#include "platform/scene/behaviour.hpp"

namespace sy {

class DrawLineFailed : public Behaviour {
public:
    static void describe(Describe<DrawLineFailed>& d);
    bool failed = false;

    void on_trigger_enter_2d(Collider2D& other) override;
    void Levelfailed();
};

}  // namespace sy
