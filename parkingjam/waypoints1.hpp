#pragma once
// The second pedestrian kind: starts towards its second waypoint, sweeps a narrower box and measures how
// near it is to a waypoint from its body object.
#include "parkingjam/waypoints.hpp"

namespace sy {

class Waypoints1 : public Waypoints {
public:
    static void describe(Describe<Waypoints1>& d) { d.inherit<Waypoints>(); }

protected:
    int FirstWaypoint() const override { return 1; }
    float BoxHalfWidth(float scale_x) const override { return scale_x / 2.4f; }
    glm::vec3 MeasuredPosition() const override;
};

}  // namespace sy
