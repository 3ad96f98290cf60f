#pragma once
// An animated manhole in the lot: its animation freezes while a vehicle is over it.
#include "platform/scene/behaviour.hpp"

namespace sy {

class Animator;

class ManHoleHandler : public Behaviour {
public:
    static void describe(Describe<ManHoleHandler>& d);
    Handle<Animator> animator;

    void awake() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_stay(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;
    void EnableAnimatorAgain();
};

}  // namespace sy
