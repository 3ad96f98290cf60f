#pragma once
// The occupancy sensor at a vehicle's exit point on the ring road: tells whether a vehicle stands or drives
// over it right now.
#include "platform/scene/behaviour.hpp"

namespace sy {

class StayScript : public Behaviour {
public:
    static void describe(Describe<StayScript>& d) { d.field("stayFlag", &StayScript::stayFlag); }
    bool stayFlag = false;

    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_stay(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;
};

}  // namespace sy
