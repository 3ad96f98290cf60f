/*
 * Holds one main voice and a list of one-shots, which share a single pause flag. play and
 * play_one_shot create voices, advance moves them by real time and drops those that have ended,
 * and collect turns the rest into mix entries for the backend. The source registers with the Audio
 * system the first time it asks for it, and on_destroy takes it out again.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("output", &AudioSource::output)
        .field("priority", &AudioSource::priority)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unpause);
}

Audio& AudioSource::audio() {
    Audio& a = app().system<Audio>();
    if (!registered_) {
        a.add_source(this);
        registered_ = true;
    }
    return a;
}

void AudioSource::awake() {
    // Loading here keeps the first play free of file reads, and names a missing clip when the scene loads.
    audio().clip(clip);
}

void AudioSource::on_enable() {
    if (playOnAwake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() {
    main_.reset();
    one_shots_.clear();
    // Without the removal the Audio system would go on calling a destroyed source; the lookup may
    // give null, so it is checked.
    if (registered_)
        if (Audio* a = app().find_system<Audio>()) a->remove_source(this);
    registered_ = false;
}

bool AudioSource::can_play(const char* what) {
    if (is_active_and_enabled()) return true;
    if (!warned_disabled_) {
        warned_disabled_ = true;
        app().log().warning(std::string("Can not ") + what + " a disabled audio source (" + game_object().path() + ")");
    }
    return false;
}

void AudioSource::play() {
    if (!can_play("play")) return;
    // Resuming a held main voice ends the call. If only one-shots were held, they resume and the
    // clip also starts from 0 below.
    if (paused_ && (main_ || !one_shots_.empty())) {
        paused_ = false;
        if (main_) return;
    }
    paused_ = false;
    auto c = audio().clip(clip);
    if (!c) {
        main_.reset();
        return;
    }
    Voice v;
    v.clip = std::move(c);
    // A fresh id marks a replay as a new voice. Storing it replaces the main voice, while
    // one-shots play on.
    v.id = audio().next_voice_id();
    main_ = std::move(v);
}

void AudioSource::stop() {
    main_.reset();
    one_shots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    // Pausing an idle source does nothing, so is_paused() stays false.
    if (main_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::unpause() { paused_ = false; }

void AudioSource::play_one_shot(const std::string& clip_name, float volume_scale) {
    if (!can_play("play")) return;
    auto c = audio().clip(clip_name);
    if (!c) return;
    Voice v;
    v.clip = std::move(c);
    // There is no upper limit here: 2 doubles the source volume, a negative scale is silent and a
    // non-finite one counts as 1.
    v.volume_scale = std::isfinite(volume_scale) ? std::max(volume_scale, 0.0f) : 1.0f;
    v.id = audio().next_voice_id();
    one_shots_.push_back(std::move(v));
}

void AudioSource::set_clip(const std::string& clip_name) {
    if (clip_name == clip) return;
    clip = clip_name;
    main_.reset();
    // A source neither registered nor active only keeps the name; the clip loads at a later awake
    // or play.
    if (!registered_ && !is_active_and_enabled()) return;
    audio().clip(clip);
}

bool AudioSource::is_playing() const { return !paused_ && (main_.has_value() || !one_shots_.empty()); }

double AudioSource::time() const { return main_ ? main_->position : 0.0; }

void AudioSource::set_time(double seconds) {
    if (!main_ || !std::isfinite(seconds)) return;
    const double len = main_->clip->length;
    // Stays a microsecond short of the end, so a seek to 5 in a 2 s clip lands on 1.999999 and the
    // voice has not yet ended.
    main_->position = std::clamp(seconds, 0.0, std::max(len - 1e-6, 0.0));
    main_->id = audio().next_voice_id();  // the device voice seeks
}

double AudioSource::clip_length() {
    auto c = audio().clip(clip);
    return c ? c->length : 0.0;
}

bool AudioSource::advance_voice(Voice& v, double step, bool looping) const {
    const double len = v.clip->length;
    // A clip without length ends even when looping, which also keeps fmod below from dividing by
    // zero.
    if (len <= 0.0) return false;
    v.position += step;
    if (v.position < len) return true;
    if (!looping) return false;
    // In a 2 s loop, 1.9 plus a step of 0.3 gives 2.2 and wraps to 0.2; a step longer than the
    // clip wraps too.
    v.position = std::fmod(v.position, len);
    return true;
}

void AudioSource::advance(double real_dt, bool listener_paused) {
    if (paused_ || (listener_paused && !ignoreListenerPause)) return;
    // Pitch 2 turns a 16 ms frame into 32 ms of clip time, and pitch 0 holds the voice in place.
    // collect uses the same limits.
    const double step = real_dt * std::clamp(static_cast<double>(std::isfinite(pitch) ? pitch : 1.0f), 0.0, 3.0);
    if (main_ && !advance_voice(*main_, step, loop)) main_.reset();
    one_shots_.erase(std::remove_if(one_shots_.begin(), one_shots_.end(),
                                    [&](Voice& v) { return !advance_voice(v, step, false); }),
                     one_shots_.end());
}

void AudioSource::collect(std::vector<VoiceMix>& out, Audio& a, float listener_volume, bool listener_paused) {
    if (!main_ && one_shots_.empty()) return;
    const float vol = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // Volume 0.5, group gain 0.5 and listener volume 0.8 give 0.2. A muted source still hands over
    // its voices, at gain 0.
    const float gain = mute ? 0.0f : vol * a.group_gain(output) * listener_volume;
    const float p = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
    // Matches the test in advance, so a voice marked paused also has its position standing still.
    const bool held = paused_ || (listener_paused && !ignoreListenerPause);
    auto add = [&](const Voice& v, bool looping) {
        VoiceMix m;
        m.id = v.id;
        m.clip = v.clip.get();
        m.position = v.position;
        m.gain = gain * v.volume_scale;
        m.pitch = p;
        m.loop = looping;
        m.paused = held;
        m.priority = std::clamp(priority, 0, 256);
        out.push_back(m);
    };
    if (main_) add(*main_, loop);
    for (const auto& v : one_shots_) add(v, false);
}

}  // namespace sy
