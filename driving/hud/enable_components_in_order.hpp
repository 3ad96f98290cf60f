#pragma once
// Shows a list of objects one after another, a moment apart (a menu that builds itself up), then goes.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class EnableComponentsInOrder : public Behaviour {
public:
    static void describe(Describe<EnableComponentsInOrder>& d) {
        d.field("delayValue", &EnableComponentsInOrder::delayValue).field("componentsToEnableWithDelay", &EnableComponentsInOrder::componentsToEnableWithDelay);
    }
    float delayValue = 0.02f;  // real time
    std::vector<Handle<GameObject>> componentsToEnableWithDelay;
    void start() override;

private:
    Routine ShowInOrder();
};

}  // namespace sy
