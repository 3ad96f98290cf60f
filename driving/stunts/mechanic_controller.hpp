#pragma once
// Wakes the animated mechanics of a stretch of track (swinging hammers, pushers, gates) when the player's
// car reaches it; the trigger then goes.
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class MechanicController : public Behaviour {
public:
    static void describe(Describe<MechanicController>&) {}
    std::vector<Handle<GameObject>> mech;  // objects tagged "Mechanic"

    void start() override;
    void on_trigger_enter(Collider3D& other) override;
};

}  // namespace sy
