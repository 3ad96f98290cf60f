#pragma once
// Turns a race level's track into what its opponents need: the WaypointPath `racePath` (an object without
// children, so the path is its points) gets a point every `spacing` metres of the track's driving line,
// with the line's target speed there (times `pace`, how hard the level's opponents push) and the road's half width, and the children of `grid`, where the
// opponents start, are set out in a grid around the player's spawn point. Sits beside the level's
// TrackLevel, after it.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

class TrackRacePath : public Behaviour {
public:
    static void describe(Describe<TrackRacePath>& d) {
        d.field("racePath", &TrackRacePath::racePath).field("spacing", &TrackRacePath::spacing).field("grid", &TrackRacePath::grid).field("gridGap", &TrackRacePath::gridGap)
            .field("laneGap", &TrackRacePath::laneGap)
            .field("pace", &TrackRacePath::pace);
    }
    Handle<WaypointPath> racePath;
    float spacing = 12.0f;
    Handle<GameObject> grid;  // its children are the opponents' spawn points
    float gridGap = 8.0f;     // metres between grid rows
    float laneGap = 3.5f;     // metres from the centre of the road to a side lane
    float pace = 1.0f;        // share of the driving line's speeds the path asks of the opponents

    void awake() override;
};

}  // namespace sy
