/*
 * Thins the track's driving line into waypoints, then sets the grid's children out behind the
 * spawn pose, all in one pass of awake(). The track must be built before this runs, and without a
 * path the grid is left alone too.
 */
#include "driving/track_race_path.hpp"

#include "driving/track_level.hpp"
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
    const auto& line = track->build().line;
    path->points.clear();
    float next = 0.0f;
    for (const auto& p : line)
        if (p.distance >= next) {
            path->points.push_back(p.position);
            // Counted from the point just taken, so gaps never fall below spacing: with line
            // points every 5 m and spacing 12, those at 0, 15 and 30 are kept.
            next = p.distance + spacing;
        }
    if (!line.empty() && (path->points.empty() || path->points.back() != line.back().position)) path->points.push_back(line.back().position);

    GameObject* g = grid.get();
    if (!g) return;
    const TrackPose& spawn = track->build().spawn;
    const glm::vec3 fwd = spawn.rotation * glm::vec3(0, 0, 1), right = spawn.rotation * glm::vec3(1, 0, 0);
    // Rows behind the player, alternating sides, so nobody starts inside another car's path.
    for (int i = 0; i < g->child_count(); ++i) {
        const int row = i + 1;
        const float side = (i % 2 == 0) ? 3.5f : -3.5f;
        GameObject* slot = g->child(i);
        slot->set_position(spawn.position + right * side - fwd * (gridGap * static_cast<float>(row)));
        slot->set_rotation(spawn.rotation);
    }
}

}  // namespace sy
