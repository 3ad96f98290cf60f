// The backend of headless runs: reads each clip's real length and renders nothing.
#include <SDL.h>

#include "platform/audio/audio_backend.hpp"

namespace sy {

namespace {

class SilentBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool audible() const override { return false; }
    bool load(const std::string& path, AudioClip& clip, std::string& error) override {
        SDL_AudioSpec wav{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
            error = SDL_GetError();
            return false;
        }
        // The length in len is all that is kept, so the decoded samples are released here, before
        // the format check, and neither return below has anything to clean up.
        SDL_FreeWAV(buf);
        // Bytes of one sample across its channels: 16-bit stereo gives 16 / 8 * 2 = 4, so a len of
        // 88200 at 44100 Hz makes 22050 frames and a length of 0.5 s.
        const int frame_bytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
        if (frame_bytes <= 0 || wav.freq <= 0) {
            error = "unsupported sample format";
            return false;
        }
        clip.frequency = wav.freq;
        clip.frames = len / static_cast<Uint32>(frame_bytes);
        clip.length = static_cast<double>(clip.frames) / wav.freq;
        return true;
    }
    void sync(const std::vector<VoiceMix>&) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_backend() { return std::make_unique<SilentBackend>(); }

}  // namespace sy
