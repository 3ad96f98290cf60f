#pragma once
// A decoded sound file of content/audio/, loaded once per run and shared by every source that plays it.
#include <string>

namespace sy {

struct AudioClip {
    std::string name;        // file name under content/audio/
    double length = 0.0;     // seconds
    int frequency = 0;       // sample frames per second of the file
    long long frames = 0;    // sample frames of the file
    void* native = nullptr;  // the backend's decoded data; valid while that backend lives
};

}  // namespace sy
