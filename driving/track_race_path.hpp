#pragma once
// Turns a race level's track into what its opponents need: the WaypointPath `racePath` (an object without
// children, so the path is its points) gets a point every `spacing` metres of the track's driving line,
// and the children of `grid`, where the opponents start, are set out in rows behind the player's spawn
// point. Sits beside the level's TrackLevel, after it.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

class TrackRacePath : public Behaviour {
public:
    static void describe(Describe<TrackRacePath>& d) {
        d.field("racePath", &TrackRacePath::racePath).field("spacing", &TrackRacePath::spacing).field("grid", &TrackRacePath::grid).field("gridGap", &TrackRacePath::gridGap);
    }
    Handle<WaypointPath> racePath;
    float spacing = 12.0f;
    Handle<GameObject> grid;  // its children are the opponents' spawn points
    float gridGap = 7.0f;     // metres between grid rows

    void awake() override;
};

}  // namespace sy
