#pragma once
// Renders one voice into a device channel: 16-bit mono samples read from the clip at a fractional
// position that moves `step` samples per output sample, so pitch changes every frame without a restart.
// The gain glides from its last value to the new one over a buffer, so volume changes do not click.
#include <cstdint>

namespace sy {

struct ChannelVoice {
    const std::int16_t* samples = nullptr;  // mono, at the device rate
    long long frames = 0;
    double position = 0.0;  // in clip frames
    double step = 1.0;      // clip frames per output frame: the pitch
    float gain = 0.0f;      // at the start of the next buffer
    float target_gain = 0.0f;
    bool loop = false;
    bool paused = false;
    bool ended = false;
    std::uint64_t voice = 0;  // 0: the channel is free
};

// Overwrites `frames` samples of `out`; returns how many of them carried the voice.
int render_voice(ChannelVoice& v, std::int16_t* out, int frames);

}  // namespace sy
