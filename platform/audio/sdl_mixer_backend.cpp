// The device backend: SDL2_mixer opens the device, owns the channels and mixes them. The mixer runs at the
// format every clip of the game is made in (22050 Hz mono 16-bit) and SDL converts its output to what
// the hardware takes, so Mix_LoadWAV keeps each clip as the file's own samples instead of a copy
// converted up to the hardware's rate and channels. Every channel plays a silent carrier chunk in an
// endless loop and carries one registered effect that writes the voice assigned to it (render_voice), so
// pitch is a resampling step inside the effect and can follow a car's speed from frame to frame.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/voice_renderer.hpp"

namespace sy {

namespace {

constexpr int kRate = 22050;
constexpr int kChannelsOut = 1;
constexpr int kSampleBytes = 2;  // 16-bit mono
constexpr int kBufferSamples = 512;  // about 23 ms

class SdlMixerBackend final : public AudioBackend {
public:
    explicit SdlMixerBackend(int channels) : channels_(channels), voices_(static_cast<size_t>(channels)) {}

    ~SdlMixerBackend() override {
        if (!open_) return;
        Mix_HaltChannel(-1);  // also removes the effects, so nothing reads the chunks below any more
        for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
        if (carrier_) Mix_FreeChunk(carrier_);
        Mix_CloseAudio();
    }

    bool open(std::string& error) {
        // No changes allowed: the mixer keeps the clips' format and SDL converts to the hardware's.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannelsOut, kBufferSamples, nullptr, 0) != 0) {
            error = Mix_GetError();
            return false;
        }
        open_ = true;
        int freq = 0, ch = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec(&freq, &fmt, &ch);
        if (fmt != AUDIO_S16SYS || ch != kChannelsOut || freq != kRate) {
            error = "the mixer did not open at 22050 Hz mono 16-bit";
            return false;
        }
        Mix_AllocateChannels(channels_);
        silence_.assign(4096, 0);
        carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
        if (!carrier_) {
            error = Mix_GetError();
            return false;
        }
        for (int c = 0; c < channels_; ++c) {
            // Playing first: starting a channel drops the effects it had.
            if (Mix_PlayChannel(c, carrier_, -1) != c || !Mix_RegisterEffect(c, &SdlMixerBackend::effect, nullptr, this)) {
                error = Mix_GetError();
                return false;
            }
        }
        return true;
    }

    const char* name() const override { return "sdl2_mixer"; }
    bool audible() const override { return true; }
    int dropped_voices() const override { return dropped_; }
    long long rendered_frames() const override { return rendered_.load(); }
    int mix_rate() const override { return kRate; }

    bool load(const std::string& path, AudioClip& clip, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return false;
        }
        if (chunk->allocated && chunk->alen > 0) {
            // A clip in the mixer's format is the file's own buffer, already this size. One in another
            // format (or an OGG/MP3/FLAC) was converted in a buffer sized for the conversion's widest
            // step, several times the result: keep only the result.
            if (auto* fit = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fit;
        }
        chunks_.push_back(chunk);
        clip.native = chunk;
        clip.frequency = kRate;
        clip.frames = chunk->alen / kSampleBytes;
        clip.length = static_cast<double>(clip.frames) / kRate;
        return true;
    }

    void sync(const std::vector<VoiceMix>& voices) override {
        std::vector<const VoiceMix*> want;
        want.reserve(voices.size());
        for (const auto& v : voices)
            if (v.gain > 0.0f && v.clip && v.clip->native) want.push_back(&v);
        std::stable_sort(want.begin(), want.end(), [](const VoiceMix* a, const VoiceMix* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->gain > b->gain;
        });
        dropped_ = std::max(0, static_cast<int>(want.size()) - channels_);
        if (static_cast<int>(want.size()) > channels_) want.resize(static_cast<size_t>(channels_));

        std::lock_guard lock(mutex_);
        std::vector<char> taken(voices_.size(), 0), placed(want.size(), 0);
        for (size_t i = 0; i < want.size(); ++i)
            for (size_t c = 0; c < voices_.size(); ++c)
                if (!taken[c] && voices_[c].voice == want[i]->id) {
                    update(voices_[c], *want[i]);
                    taken[c] = placed[i] = 1;
                    break;
                }
        for (size_t c = 0; c < voices_.size(); ++c)
            if (!taken[c]) voices_[c] = ChannelVoice{};
        for (size_t i = 0; i < want.size(); ++i) {
            if (placed[i]) continue;
            for (size_t c = 0; c < voices_.size(); ++c)
                if (!taken[c]) {
                    start(voices_[c], *want[i]);
                    taken[c] = 1;
                    break;
                }
        }
    }

private:
    void update(ChannelVoice& cv, const VoiceMix& v) const {
        cv.step = v.pitch;
        cv.target_gain = v.gain;
        cv.loop = v.loop;
        cv.paused = v.paused;
    }
    void start(ChannelVoice& cv, const VoiceMix& v) const {
        const auto* chunk = static_cast<const Mix_Chunk*>(v.clip->native);
        cv = ChannelVoice{};
        cv.samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        cv.frames = chunk->alen / kSampleBytes;
        cv.position = std::clamp(v.position * kRate, 0.0, static_cast<double>(std::max<long long>(cv.frames - 1, 0)));
        cv.voice = v.id;
        update(cv, v);
        cv.gain = v.gain;
    }

    // On the audio thread, with the device locked by SDL_mixer.
    static void effect(int channel, void* stream, int len, void* udata) {
        auto* self = static_cast<SdlMixerBackend*>(udata);
        if (channel < 0 || channel >= self->channels_) return;
        std::lock_guard lock(self->mutex_);
        const int n = render_voice(self->voices_[static_cast<size_t>(channel)], static_cast<std::int16_t*>(stream), len / kSampleBytes);
        self->rendered_ += n;
    }

    int channels_;
    bool open_ = false;
    std::vector<ChannelVoice> voices_;  // one per channel, shared with the audio thread under mutex_
    std::mutex mutex_;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<Uint8> silence_;
    Mix_Chunk* carrier_ = nullptr;
    int dropped_ = 0;
    std::atomic<long long> rendered_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> make_sdl_mixer_backend(int channels, std::string& error) {
    auto b = std::make_unique<SdlMixerBackend>(channels);
    if (!b->open(error)) return nullptr;
    return b;
}

}  // namespace sy
