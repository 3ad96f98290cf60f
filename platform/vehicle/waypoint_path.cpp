/*
 * Serves an ordered path of points and measures it. Child objects take precedence over the stored
 * points, and destroyed children are skipped. The queries share one traversal, so indices count
 * live points only.
 */
#include "platform/vehicle/waypoint_path.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/game_object.hpp"

namespace sy {

// The live points in order, without building a list: racers ask for them every frame.
template <class F>
void WaypointPath::for_each_point(F&& f) const {
    const GameObject& go = game_object();
    if (go.child_count() == 0) {
        for (const glm::vec3& p : points) f(p);
        return;
    }
    for (const auto& c : go.children())
        if (!c->destroyed()) f(c->position());
}

std::vector<glm::vec3> WaypointPath::waypoints() const {
    std::vector<glm::vec3> out;
    out.reserve(static_cast<size_t>(std::max<int>(game_object().child_count(), static_cast<int>(points.size()))));
    for_each_point([&](const glm::vec3& p) { out.push_back(p); });
    return out;
}

int WaypointPath::count() const {
    int n = 0;
    for_each_point([&](const glm::vec3&) { ++n; });
    return n;
}

// An index out of range throws when the stored points are used, but gives the zero vector when
// children are.
glm::vec3 WaypointPath::point(int index) const {
    if (game_object().child_count() == 0) return points.at(static_cast<size_t>(index));
    glm::vec3 out(0.0f);
    int i = 0;
    for_each_point([&](const glm::vec3& p) {
        if (i++ == index) out = p;
    });
    return out;
}

// Adds the segments that end after the index: for four points, index 1 sums 1 to 2 and 2 to 3. A
// negative index counts as 0.
float WaypointPath::length_from(int index) const {
    float total = 0.0f;
    int i = 0;
    glm::vec3 last(0.0f);
    for_each_point([&](const glm::vec3& p) {
        if (i > std::max(0, index)) total += glm::length(p - last);
        last = p;
        ++i;
    });
    return total;
}

float WaypointPath::length() const { return length_from(0); }

}  // namespace sy
