#pragma once
// The opening cut-scene in which the car rolls out of a garage onto the track.
#include "driving/level/cut_scene_handler.hpp"

namespace sy {

class GarageCutSceneHandler : public CutSceneHandler {
public:
    static void describe(Describe<GarageCutSceneHandler>& d) { d.inherit<CutSceneHandler>(); }
};

}  // namespace sy
