#pragma once
// An ordered path along a track: the positions of its child objects, or listed points when it has none.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class WaypointPath : public Behaviour {
public:
    static void describe(Describe<WaypointPath>& d) { d.field("points", &WaypointPath::points).field("loop", &WaypointPath::loop); }
    std::vector<glm::vec3> points;  // world positions, used when the object has no children
    bool loop = false;

    std::vector<glm::vec3> waypoints() const;
    int count() const { return static_cast<int>(waypoints().size()); }
    float length() const;
    // Path length from waypoint `index` to the last one.
    float length_from(int index) const;
};

}  // namespace sy
