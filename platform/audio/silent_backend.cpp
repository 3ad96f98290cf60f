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
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
            error = SDL_GetError();
            return false;
        }
        SDL_FreeWAV(buf);
        const int frame_bytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        if (frame_bytes <= 0 || spec.freq <= 0) {
            error = "unsupported sample format";
            return false;
        }
        clip.frequency = spec.freq;
        clip.frames = len / static_cast<Uint32>(frame_bytes);
        clip.length = static_cast<double>(clip.frames) / spec.freq;
        return true;
    }
    void sync(const std::vector<VoiceMix>&) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_backend() { return std::make_unique<SilentBackend>(); }

}  // namespace sy
