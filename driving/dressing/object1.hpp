#pragma once
// A level-building aid: tells the debug log when something leaves or hits its object.
#include "platform/scene/behaviour.hpp"

namespace sy {

class Object1 : public Behaviour {
public:
    static void describe(Describe<Object1>&) {}
    void on_trigger_exit(Collider3D& other) override;
    void on_collision_enter(const Collision3D& collision) override;
};

}  // namespace sy
