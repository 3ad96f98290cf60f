#pragma once
// A level is never a dead end: once the line is down and the car drives, a car that has not got any
// further along the level for `stuckSeconds` of game time (spinning against a wall the player drew, lying
// on its roof) makes the restart button pulse and a hint appear. Nothing is taken from the player — the
// car drives on, and the hint goes as soon as it gets further again.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class CarController;
class GameObject;

class StuckHint : public Behaviour {
public:
    Handle<CarController> car;
    Handle<GameObject> restartButton;
    Handle<GameObject> hint;
    float stuckSeconds = 3.0f;
    float minAdvance = 0.3f;  // world units further right that count as progress

    static void describe(Describe<StuckHint>& d);
    void start() override;
    void update() override;

    bool stuck() const { return stuck_; }

private:
    void show(bool on);
    bool tracking_ = false;
    float best_x_ = 0.0f;
    float still_ = 0.0f;
    float pulse_ = 0.0f;
    bool stuck_ = false;
};

}  // namespace sy
