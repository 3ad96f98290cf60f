#pragma once
// Shows one of its objects at random while it is active (a different parked car, a different billboard).
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class RandomObjectActivator : public Behaviour {
public:
    static void describe(Describe<RandomObjectActivator>& d) { d.field("objects", &RandomObjectActivator::objects); }
    std::vector<Handle<GameObject>> objects;
    void on_enable() override;
    void on_disable() override;
};

}  // namespace sy
