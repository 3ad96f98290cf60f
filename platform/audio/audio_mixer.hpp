#pragma once
// The game's audio mixer as scene objects see it: named parameters in decibels, each routed to a group
// ("MasterVolume" to "Master", "BGVolume" to "Music", ...). A source plays through the group named in its
// "output" field. The mixer itself lives in the Audio system for the whole run; an AudioMixer adds the
// groups and parameters configured on it (fields "groups": [{"name", "parent"}], "parameters":
// [{"name", "group", "value"}]) and reads and writes the values.
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioMixer : public Behaviour {
public:
    static void describe(Describe<AudioMixer>& d);

    std::vector<MixerGroup> groups;
    std::vector<MixerParameter> parameters;

    // False (and one warning) when no such parameter is exposed.
    bool set_float(const std::string& parameter, float db);
    bool get_float(const std::string& parameter, float& db);
    // A slider value 0..1 as decibels (0 reads as -80 dB, silent).
    static float linear_to_db(float linear) { return Audio::gain_to_db(linear); }
    static float db_to_linear(float db) { return Audio::db_to_gain(db); }

    void awake() override;

private:
    Audio& audio();
    bool configured_ = false;
};

}  // namespace sy
