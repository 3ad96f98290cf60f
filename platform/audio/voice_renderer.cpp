/*
 * Fills one output buffer from one voice by linear interpolation between neighbouring clip
 * samples, and leaves position, gain and the ended flag in the ChannelVoice for the next call to
 * carry on from.
 */
#include "platform/audio/voice_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sy {

int render_voice(ChannelVoice& v, std::int16_t* out, int frames) {
    if (frames <= 0) return 0;
    if (v.voice == 0 || !v.samples || v.frames <= 0 || v.paused || v.ended) {
        std::memset(out, 0, static_cast<size_t>(frames) * sizeof(std::int16_t));
        // A paused voice keeps its old gain and glides from it on resuming; the other silent ones
        // take the target at once.
        if (!v.paused) v.gain = v.target_gain;
        return 0;
    }
    const float g0 = v.gain;
    const float dg = (v.target_gain - g0) / static_cast<float>(frames);
    const long long n = v.frames;
    int written = 0;
    for (int i = 0; i < frames; ++i) {
        if (v.ended) {
            out[i] = 0;
            continue;
        }
        const long long i0 = static_cast<long long>(v.position);
        long long i1 = i0 + 1;
        if (i1 >= n) i1 = v.loop ? 0 : i0;
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        const float g = g0 + dg * static_cast<float>(i);
        const float a = v.samples[i0];
        const float b = v.samples[i1];
        const float s = (a + (b - a) * frac) * g;
        out[i] = static_cast<std::int16_t>(std::clamp(s, -32768.0f, 32767.0f));
        ++written;
        v.position += v.step;
        if (v.position >= static_cast<double>(n)) {
            // fmod keeps the overshoot: with n = 100 and step 1.5, position 99.5 moves to 101 and
            // wraps to 1.
            if (v.loop) v.position = std::fmod(v.position, static_cast<double>(n));
            else v.ended = true;
        }
    }
    v.gain = v.target_gain;
    return written;
}

}  // namespace sy
