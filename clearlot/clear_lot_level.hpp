#pragma once
// The root of one Clear Lot level: its queue of cars, the path from the queue to the gate, the route a
// released car takes after the gate, and the road the traffic follows (a loop, or an open road whose
// cars jump back to its start).
#include <vector>

#include "platform/scene/game_object.hpp"

namespace sy {

class LotVehicle;

class ClearLotLevel : public Behaviour {
public:
    static void describe(Describe<ClearLotLevel>& d);

    bool loopInTrack = false;
    std::vector<Handle<GameObject>> exitPath;  // the last point is the gate
    std::vector<Handle<LotVehicle>> lotCars;
    std::vector<Handle<GameObject>> vehicleWaypoints;
    std::vector<Handle<GameObject>> lotVehicleWaypoints;

    // A level cannot be played without its gate or the route out, nor with a traffic car standing on a
    // queue car (it would crash the level before the player does anything).
    std::string check_loaded() const override;
};

}  // namespace sy
