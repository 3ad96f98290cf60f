#pragma once
// An ordered path along a track: the positions of its child objects, or listed points when it has none.
// A race track's path may also say how fast each point may be driven (`speeds`, m/s, one per point; none
// or 0: no limit there) and how far either side of the points the road reaches (`halfWidth`; 0: unknown).
// A lap race's path runs round its closed track `laps` times, `lapPoints` points a lap (0: not a lap race).
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class WaypointPath : public Behaviour {
public:
    static void describe(Describe<WaypointPath>& d) { 
        d.field("points", &WaypointPath::points)
            .field("loop", &WaypointPath::loop)
            .field("speeds", &WaypointPath::speeds)
            .field("halfWidth", &WaypointPath::halfWidth)
            .field("laps", &WaypointPath::laps)
            .field("lapPoints", &WaypointPath::lapPoints);
    }
    std::vector<glm::vec3> points;  // world positions, used when the object has no children
    bool loop = false;
    std::vector<float> speeds;
    float halfWidth = 0.0f;
    int laps = 0;
    int lapPoints = 0;

    std::vector<glm::vec3> waypoints() const;
    int count() const;
    glm::vec3 point(int index) const;  // 0 <= index < count()
    float length() const;
    // Path length from waypoint `index` to the last one.
    float length_from(int index) const;

private:
    template <class F>
    void for_each_point(F&& f) const;
};

}  // namespace sy
