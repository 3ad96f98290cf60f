#pragma once
// The opening cut-scene in which a plane drops the car onto the track.
#include "driving/level/cut_scene_handler.hpp"

namespace sy {

class PlaneCutSceneHandler : public CutSceneHandler {
public:
    static void describe(Describe<PlaneCutSceneHandler>& d) { d.inherit<CutSceneHandler>(); }
};

}  // namespace sy
