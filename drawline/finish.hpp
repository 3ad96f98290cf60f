#pragma once
// The finish flag: the first time the player's car touches it, it celebrates and, a second later, tells
// the level controller that the level is complete.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class GameObject;

class Finish : public Behaviour {
public:
    static void describe(Describe<Finish>& d);
    Handle<GameObject> particles;
    Handle<GameObject> finishFlag;
    Handle<GameObject> mileStoneFlag;
    bool flag = false;

    void awake() override;
    void on_trigger_enter_2d(Collider2D& other) override;
    void LevelComplete();
};

}  // namespace sy
