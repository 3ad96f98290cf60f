#pragma once
// A sound emitter on a scene object: one clip (by file name under content/audio/) that plays, loops,
// pauses and stops, plus any number of one-shots on top. Volume, pitch and mute apply to all of them;
// the output group's mixer gain and the listener's volume scale them further.
//
// Scene fields: "clip", "loop", "volume" (0..1), "pitch" (0..3, 1 unchanged; it also changes how fast the
// clip's time runs), "mute", "playOnAwake" (plays whenever the source becomes enabled), "output" (mixer
// group name, empty for "Master"), "priority" (0 most important .. 256; decides who keeps a device channel
// when too many sounds play at once), "ignoreListenerPause".
// Operations: "Play", "Stop", "Pause", "UnPause".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class Audio;

class AudioSource : public Behaviour {
public:
    static void describe(Describe<AudioSource>& d);

    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = true;
    std::string output;
    int priority = 128;
    bool ignoreListenerPause = false;

    // Plays the clip from its start; on a paused source it goes on where it stopped.
    void play();
    void stop();
    void pause();
    void unpause();
    // Plays `clip_name` once over whatever plays, at `volume_scale` times the source volume.
    void play_one_shot(const std::string& clip_name, float volume_scale = 1.0f);
    // Changes the clip; a different clip stops what plays.
    void set_clip(const std::string& clip_name);

    // True while the clip or a one-shot plays (not while paused).
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Seconds into the clip (0 when it does not play).
    double time() const;
    void set_time(double seconds);
    // Length of the current clip in seconds, 0 when it has none or it is missing.
    double clip_length();

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Called by the Audio system once per frame.
    void advance(double real_dt, bool listener_paused);
    void collect(std::vector<VoiceMix>& out, Audio& audio, float listener_volume, bool listener_paused);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume_scale = 1.0f;
        std::uint64_t id = 0;
    };
    Audio& audio();
    bool can_play(const char* what);
    // Advances one voice; false when it has ended.
    bool advance_voice(Voice& v, double step, bool looping) const;

    std::optional<Voice> main_;
    std::vector<Voice> one_shots_;
    bool paused_ = false;
    bool registered_ = false;
    bool warned_disabled_ = false;
};

}  // namespace sy
