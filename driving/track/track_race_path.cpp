#include "driving/track/track_race_path.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "driving/track/track_level.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void TrackRacePath::awake() {
    auto* track = game_object().get_component<TrackLevel>();
    WaypointPath* path = racePath.get();
    if (!track || !path) {
        app().log().error(game_object().path() + ": TrackRacePath needs a TrackLevel on its object and a racePath");
        return;
    }
    if (!track->built()) return;  // the track has logged why
    // A lap race's path is made of one lap of the line and repeated below.
    const auto& whole = track->build().line;
    const std::vector<TrackLinePoint> line(whole.begin(), track->build().laps > 0 ? whole.begin() + static_cast<long>(track->build().lap_points) : whole.end());
    path->points.clear();
    path->speeds.clear();
    float next = 0.0f;
    for (const auto& p : line)
        if (p.distance >= next) {
            path->points.push_back(p.position);
            next = p.distance + spacing;
        }
    if (!line.empty() && (path->points.empty() || path->points.back() != line.back().position)) path->points.push_back(line.back().position);
    // Each point's speed is the slowest of the line within half a spacing either side, so a corner that
    // begins between two points is already asked for at the one before it.
    path->halfWidth = 0.0f;
    size_t from = 0;
    for (const glm::vec3& w : path->points) {
        while (from < line.size() && glm::length(line[from].position - w) > 0.01f) ++from;
        const float at = from < line.size() ? line[from].distance : 0.0f;
        float v = 1e9f;
        for (const auto& p : line)
            if (std::abs(p.distance - at) <= spacing * 0.5f) v = std::min(v, p.speed);
        path->speeds.push_back(v < 1e8f ? v * pace : 0.0f);
    }
    // A lap race: the same lap again and again, so a car must pass every lap's points in turn.
    path->laps = track->build().laps;
    path->lapPoints = path->laps > 0 ? static_cast<int>(path->points.size()) : 0;
    if (path->laps > 1) {
        const std::vector<glm::vec3> lap_points = path->points;
        const std::vector<float> lap_speeds = path->speeds;
        for (int k = 1; k < path->laps; ++k) {
            path->points.insert(path->points.end(), lap_points.begin(), lap_points.end());
            path->speeds.insert(path->speeds.end(), lap_speeds.begin(), lap_speeds.end());
        }
    }
    float narrowest = 1e9f;
    for (const auto& p : line) narrowest = std::min(narrowest, p.width);
    if (!line.empty()) path->halfWidth = narrowest * 0.5f;

    GameObject* g = grid.get();
    if (!g) return;
    const TrackPose& spawn = track->build().spawn;
    const glm::vec3 fwd = spawn.rotation * glm::vec3(0, 0, 1), right = spawn.rotation * glm::vec3(1, 0, 0);
    // A staggered grid around the player: one car beside it, two in the row behind, the rest in rows
    // behind those. Each opponent keeps the lane it starts in until it has to pass.
    for (int i = 0; i < g->child_count(); ++i) {
        const float ahead = -gridGap * static_cast<float>((i + 1) / 2);
        const float side = (i % 2 == 0) ? laneGap : -laneGap;
        GameObject* slot = g->child(i);
        slot->set_position(spawn.position + right * side + fwd * ahead);
        slot->set_rotation(spawn.rotation);
    }
}

}  // namespace sy
