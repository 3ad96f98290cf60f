#include "platform/vehicle/waypoint_path.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

std::vector<glm::vec3> WaypointPath::waypoints() const {
    const GameObject& go = game_object();
    if (go.child_count() == 0) return points;
    std::vector<glm::vec3> out;
    out.reserve(static_cast<size_t>(go.child_count()));
    for (const auto& c : go.children())
        if (!c->destroyed()) out.push_back(c->position());
    return out;
}

float WaypointPath::length_from(int index) const {
    const auto w = waypoints();
    float total = 0.0f;
    for (int i = std::max(0, index); i + 1 < static_cast<int>(w.size()); ++i)
        total += glm::length(w[static_cast<size_t>(i) + 1] - w[static_cast<size_t>(i)]);
    return total;
}

float WaypointPath::length() const { return length_from(0); }

}  // namespace sy
