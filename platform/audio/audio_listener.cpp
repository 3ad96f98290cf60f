/*
 * Keeps volume and pause as one value per App; with no current App the setters do nothing and the
 * getters return the defaults.
 */
#include "platform/audio/audio_listener.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/app.hpp"

namespace sy {

AudioListener::Global& AudioListener::global(App& app) { return app.state<Global>(); }

void AudioListener::set_volume(float v) {
    App* app = App::current_or_null();
    if (!app) return;
    // NaN or infinity gives full volume instead of spoiling each gain it scales.
    global(*app).volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

float AudioListener::volume() {
    App* app = App::current_or_null();
    return app ? global(*app).volume : 1.0f;
}

void AudioListener::set_pause(bool on) {
    App* app = App::current_or_null();
    if (!app) return;
    global(*app).pause = on;
}

bool AudioListener::pause() {
    App* app = App::current_or_null();
    return app ? global(*app).pause : false;
}

}  // namespace sy
