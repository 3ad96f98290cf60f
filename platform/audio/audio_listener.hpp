#pragma once
// The ears of the scene. Its volume (0..1) scales every sound and its pause holds every source still
// (except those set to ignore it); both are class-wide values that live for the run, reached from
// anywhere through the current App.
#include "platform/scene/behaviour.hpp"

namespace sy {

class App;

class AudioListener : public Behaviour {
public:
    static void describe(Describe<AudioListener>&) {}

    // The class-wide values, kept in the App.
    struct Global {
        float volume = 1.0f;
        bool pause = false;
    };

    static void set_volume(float volume);
    static float volume();
    static void set_pause(bool on);
    static bool pause();
    static Global& global(App& app);
};

}  // namespace sy
