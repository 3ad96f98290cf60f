#pragma once
// A traffic car of Clear Lot: drives its level's road on its own, round the loop or back to the start
// of an open road, and crashes into a car that has just left the lot, which fails the level.
#include <vector>

#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class LotManager;

struct DistanceHolder {
    int wayPointIndex = 0;
    float distance = 0.0f;
};

class Vehicle : public Behaviour {
public:
    static void describe(Describe<Vehicle>& d);

    int current = 0;
    float speed = 5.0f;
    float WPradius = 0.15f;
    bool isCrashed = false;
    Handle<LotManager> lotManager;
    Handle<Rigidbody> rb;
    std::vector<DistanceHolder> distanceList;

    void start() override;
    void update() override;
    void on_collision_enter(const Collision3D& collision) override;
    void LevelFail();

private:
    void pick_nearest_waypoint();
    bool started_on_road_ = false;
};

}  // namespace sy
