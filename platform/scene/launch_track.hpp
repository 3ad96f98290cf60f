#pragma once
// A track given on the command line (--track CODE): the runner puts the code here for the run, and the
// game's track builder plays it when its scene starts. The engine never reads the code itself.
#include <string>

namespace sy {

struct LaunchTrack {
    std::string code;
    bool taken = false;  // played once: coming back to the scene later opens the builder as usual
};

}  // namespace sy
