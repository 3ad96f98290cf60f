#pragma once
// Where the sound goes. The Audio system keeps the state of every source (what plays, where, how loud) and
// hands the backend, once per frame, the voices that should be heard; a backend only renders them. The
// silent backend renders nothing, so a headless run keeps exactly the state a windowed run has.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace sy {

// One sounding voice: a source's clip or one of its one-shots.
struct VoiceMix {
    std::uint64_t id = 0;  // changes when the voice restarts or seeks
    const AudioClip* clip = nullptr;
    double position = 0.0;  // seconds into the clip
    float gain = 1.0f;      // linear, all volumes applied
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    int priority = 128;  // 0 most important, 256 least
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // True when sound reaches a device.
    virtual bool audible() const = 0;
    // Decodes a clip file into `clip`; false with the reason in `error`.
    virtual bool load(const std::string& path, AudioClip& clip, std::string& error) = 0;
    // The voices that should sound now; called once per frame.
    virtual void sync(const std::vector<VoiceMix>& voices) = 0;
    // Voices that could not get a device channel at the last sync (they stay silent until one frees).
    virtual int dropped_voices() const { return 0; }
    // Sample frames of voice audio written to the device so far.
    virtual long long rendered_frames() const { return 0; }
    // Sample frames per second of what goes to the device (0 when nothing does).
    virtual int mix_rate() const { return 0; }
};

std::unique_ptr<AudioBackend> make_silent_backend();
// Opens the default audio device through SDL2_mixer with `channels` voices at once; nullptr with the
// reason in `error` when it cannot.
std::unique_ptr<AudioBackend> make_sdl_mixer_backend(int channels, std::string& error);

}  // namespace sy
