#pragma once
// The sound of the game: the clip cache, the mixer (groups and their exposed volume parameters), the
// listener's volume and pause, and the backend. A windowed App opens the audio device through SDL2_mixer;
// a headless App (and one whose device cannot open) uses the silent backend, which keeps the same state:
// a source plays for its clip's real length, loops go on, and a pause stops its time.
//
// Sound time is real time: it runs on while the game's time scale is 0 and stops only for a pause.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/scene/describe.hpp"
#include "platform/scene/engine_system.hpp"

namespace sy {

class App;
class AudioSource;

// A mixer group: its sources are scaled by its own parameters and those of every group above it.
struct MixerGroup {
    std::string name;
    std::string parent;  // empty: below "Master" (or the root when this is "Master")
    static void describe(Describer<MixerGroup, MixerGroup>& d) {
        d.field("name", &MixerGroup::name).field("parent", &MixerGroup::parent);
    }
};

// A named volume exposed to the game, in decibels (0 dB is unchanged, -80 dB is silent).
struct MixerParameter {
    std::string name;
    std::string group;
    float value = 0.0f;
    static void describe(Describer<MixerParameter, MixerParameter>& d) {
        d.field("name", &MixerParameter::name).field("group", &MixerParameter::group).field("value", &MixerParameter::value);
    }
};

class Audio : public EngineSystem {
public:
    static constexpr int kChannels = 32;
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    explicit Audio(App& app);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    int order() const override { return 100; }
    void begin_frame() override;
    void end_of_frame() override;

    // The clip named `name` under content/audio/ (".wav" may be left off); loaded once and cached. A
    // missing or unreadable clip writes one warning and gives nullptr from then on.
    std::shared_ptr<const AudioClip> clip(const std::string& name);

    const char* backend_name() const { return backend_->name(); }
    bool audible() const { return backend_->audible(); }
    AudioBackend& backend() { return *backend_; }

    // The mixer. Groups "Master", "Music", "SFX", "VoiceOver" and "Engines" and the parameters
    // "MasterVolume", "BGVolume", "SFXVolume", "VoiceOverVolume" and "Engines" always exist; AudioMixer
    // behaviours add more. Values live for the run, like the mixer asset of the game.
    bool set_float(const std::string& parameter, float db);
    bool get_float(const std::string& parameter, float& db) const;
    void add_group(const MixerGroup& group);
    // Adds a parameter with its starting value; one that exists keeps its current value.
    void add_parameter(const MixerParameter& parameter);
    bool has_group(const std::string& name) const { return groups_.count(name) != 0; }
    // The linear gain of a group: its parameters times those of the groups above it. An unknown group
    // writes one warning and plays as "Master".
    float group_gain(const std::string& group);

    static float db_to_gain(float db);
    static float gain_to_db(float gain);

    // Sources that have woken register here; the system moves their time and mixes them.
    void add_source(AudioSource* source);
    void remove_source(AudioSource* source);
    std::uint64_t next_voice_id() { return ++voice_serial_; }
    // Voices sent to the backend at the last frame.
    int sounding_voices() const { return last_voice_count_; }
    // What was handed to the backend at the end of the last frame.
    const std::vector<VoiceMix>& last_mix() const { return mix_; }

private:
    App& app_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;  // nullptr: missing, warned once
    std::map<std::string, MixerGroup> groups_;
    std::map<std::string, MixerParameter> parameters_;
    std::set<std::string> warned_groups_;
    std::vector<AudioSource*> sources_;
    std::vector<VoiceMix> mix_;
    std::uint64_t voice_serial_ = 0;
    int last_voice_count_ = 0;
    bool warned_channels_ = false;
    bool sdl_audio_ = false;
};

}  // namespace sy
