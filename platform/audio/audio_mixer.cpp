/*
 * Passes parameter reads and writes to the Audio system, after adding this mixer's own groups and
 * parameters on first use.
 */
#include "platform/audio/audio_mixer.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void AudioMixer::describe(Describe<AudioMixer>& d) {
    d.field("groups", &AudioMixer::groups).field("parameters", &AudioMixer::parameters);
}

Audio& AudioMixer::audio() {
    Audio& a = app().system<Audio>();
    if (!configured_) {
        configured_ = true;
        // Groups come first: a parameter naming an unknown group would create it under "Master",
        // and the configured parent would then be ignored.
        for (const auto& g : groups) a.add_group(g);
        for (const auto& p : parameters) a.add_parameter(p);
    }
    return a;
}

void AudioMixer::awake() { audio(); }

bool AudioMixer::set_float(const std::string& parameter, float db) { return audio().set_float(parameter, db); }

bool AudioMixer::get_float(const std::string& parameter, float& db) { return audio().get_float(parameter, db); }

}  // namespace sy
