#pragma once
// The small car scene's manager: shows its completion object when the car reaches the finish.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class GameObject;

class ManagerGame : public Behaviour {
public:
    static void describe(Describe<ManagerGame>& d);
    Handle<GameObject> completeObject;
    bool completed = false;
    void GameComplete();
};

}  // namespace sy
