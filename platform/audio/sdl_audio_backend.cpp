// The device backend: SDL2's audio device, opened at the format every clip of the game is made in
// (22050 Hz mono 16-bit), and the mix done here. On SDL's audio thread each device channel renders the
// voice assigned to it (render_voice), so pitch is a resampling step and can follow a car's speed from
// frame to frame, and the channels are summed. SDL converts the mix to what the hardware takes, with the
// same resampler that would otherwise have converted every clip at load. Clips are kept as the file's own
// samples; one in another format is converted to the mix format once, when it loads.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/voice_renderer.hpp"

namespace sy {

namespace {

constexpr int kRate = 22050;
constexpr Uint16 kBufferFrames = 512;  // about 23 ms, what 1024 frames at 44.1 kHz were

// The decoded samples of one clip, mono 16-bit at kRate.
struct ClipSamples {
    std::unique_ptr<Uint8, decltype(&SDL_free)> bytes{nullptr, &SDL_free};
    long long frames = 0;
    const std::int16_t* samples() const { return reinterpret_cast<const std::int16_t*>(bytes.get()); }
};

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(int channels) : channels_(channels), voices_(static_cast<size_t>(channels)) {}

    ~SdlAudioBackend() override {
        // Closing waits for the audio thread, so nothing reads the clips below any more.
        if (device_) SDL_CloseAudioDevice(device_);
    }

    bool open(std::string& error) {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioBackend::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts from this format to the hardware's itself.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    const char* name() const override { return "sdl2_audio"; }
    bool audible() const override { return true; }
    int dropped_voices() const override { return dropped_; }
    long long rendered_frames() const override { return rendered_.load(); }
    int mix_rate() const override { return kRate; }

    bool load(const std::string& path, AudioClip& clip, std::string& error) override {
        SDL_AudioSpec wav{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
            error = SDL_GetError();
            return false;
        }
        auto c = std::make_unique<ClipSamples>();
        c->bytes.reset(buf);
        if (wav.freq != kRate || wav.format != AUDIO_S16SYS || wav.channels != 1) {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, kRate) < 0) {
                error = SDL_GetError();
                return false;
            }
            cvt.len = static_cast<int>(len);
            auto* converted = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult)));
            if (!converted) {
                error = "out of memory";
                return false;
            }
            std::memcpy(converted, buf, len);
            cvt.buf = converted;
            c->bytes.reset(converted);
            if (SDL_ConvertAudio(&cvt) < 0) {
                error = SDL_GetError();
                return false;
            }
            len = static_cast<Uint32>(cvt.len_cvt);
        }
        c->frames = len / 2;
        clip.native = c.get();
        clip.frequency = kRate;
        clip.frames = c->frames;
        clip.length = static_cast<double>(clip.frames) / kRate;
        clips_.push_back(std::move(c));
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
        const auto* clip = static_cast<const ClipSamples*>(v.clip->native);
        cv = ChannelVoice{};
        cv.samples = clip->samples();
        cv.frames = clip->frames;
        cv.position = std::clamp(v.position * kRate, 0.0, static_cast<double>(std::max<long long>(cv.frames - 1, 0)));
        cv.voice = v.id;
        update(cv, v);
        cv.gain = v.gain;
    }

    // On SDL's audio thread: every channel's voice, summed; a sum beyond the 16-bit range is clipped.
    static void callback(void* udata, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioBackend*>(udata);
        const int frames = len / 2;
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        self->sum_.assign(static_cast<size_t>(frames), 0);
        self->channel_.resize(static_cast<size_t>(frames));
        long long rendered = 0;
        {
            std::lock_guard lock(self->mutex_);
            for (auto& cv : self->voices_) {
                if (cv.voice == 0) continue;
                const int n = render_voice(cv, self->channel_.data(), frames);
                rendered += n;
                if (n == 0) continue;
                for (int i = 0; i < frames; ++i) self->sum_[static_cast<size_t>(i)] += self->channel_[static_cast<size_t>(i)];
            }
        }
        for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(std::clamp(self->sum_[static_cast<size_t>(i)], -32768, 32767));
        self->rendered_ += rendered;
    }

    int channels_;
    SDL_AudioDeviceID device_ = 0;
    std::vector<ChannelVoice> voices_;  // one per channel, shared with the audio thread under mutex_
    std::mutex mutex_;
    std::vector<std::unique_ptr<ClipSamples>> clips_;
    std::vector<int> sum_;                // audio thread only
    std::vector<std::int16_t> channel_;   // audio thread only
    int dropped_ = 0;
    std::atomic<long long> rendered_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> make_sdl_audio_backend(int channels, std::string& error) {
    auto b = std::make_unique<SdlAudioBackend>(channels);
    if (!b->open(error)) return nullptr;
    return b;
}

}  // namespace sy
