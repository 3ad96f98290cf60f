/*
 * Filters, generates, shapes and mixes mono float buffers at the fixed rate kRate, and stores them
 * as 16-bit WAV files. Most of the processing changes the buffer in place, so the order of calls
 * matters: a mix or an echo can raise the peak again after normalize. Reading folds any channels
 * into one and resamples to kRate, so what comes out of a file can be mixed directly with
 * generated sound.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {

// Keeps the cutoff below half the sample rate and divides all coefficients by a0, so process need
// not do so for each sample. q must not be zero. The stored history is left alone, so a filter can
// be retuned while it runs.
void Biquad::set(Kind kind, double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = kTau * hz / kRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
    case Kind::LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
        break;
    case Kind::HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
        break;
    case Kind::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * cw / a0;
    a2_ = (1 - alpha) / a0;
}

float Biquad::process(float xf) {
    const double x = xf;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first; otherwise both history slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void filter_loop(Buffer& b, Biquad::Kind kind, double hz, double q) {
    Biquad f;
    f.set(kind, hz, q);
    // This pass throws its output away and only fills the filter's history with the end of the
    // loop. The second pass then starts as if the loop had already been playing, which avoids a
    // jump at the seam.
    for (float s : b) f.process(s);
    for (float& s : b) s = f.process(s);
}

void filter(Buffer& b, Biquad::Kind kind, double hz, double q) {
    Biquad f;
    f.set(kind, hz, q);
    for (float& s : b) s = f.process(s);
}

// phase counts in cycles, so 1.0 is one full period. Harmonics stop at 0.45 of the sample rate to
// avoid aliasing, and a higher tilt weakens the upper ones. Dividing by the summed amplitudes
// keeps the result within 1.6 either way; it is 0 when not even the first harmonic fits.
double harmonic_wave(double phase, double hz, int max_harmonics, double tilt, bool odd) {
    double v = 0.0, norm = 0.0;
    for (int k = 1; k <= max_harmonics; k += odd ? 2 : 1) {
        if (hz * k >= kRate * 0.45) break;
        const double a = 1.0 / std::pow(static_cast<double>(k), tilt);
        v += a * std::sin(kTau * phase * k);
        norm += a;
    }
    return norm > 0 ? v / norm * 1.6 : 0.0;
}

void normalize(Buffer& b, double peak_db) {
    float peak = 0.0f;
    for (float s : b) peak = std::max(peak, std::abs(s));
    // Silence has no peak to scale from and would divide by zero. Otherwise a peak of 0.25 with a
    // target of 0 dB gives a gain of 4.
    if (peak <= 0.0f) return;
    const float g = static_cast<float>(std::pow(10.0, peak_db / 20.0) / peak);
    for (float& s : b) s *= g;
}

void fade(Buffer& b, double in_seconds, double out_seconds) {
    const int n = static_cast<int>(b.size());
    // Both lengths are capped at the buffer, so in a short sound the ramps overlap and multiply. A
    // ramp of 4 samples has gains 0, 0.25, 0.5 and 0.75, so the outermost sample is silent.
    const int fi = std::min(samples(in_seconds), n), fo = std::min(samples(out_seconds), n);
    for (int i = 0; i < fi; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fi);
    for (int i = 0; i < fo; ++i) b[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fo);
}

void mix_into(Buffer& dst, const Buffer& src, long at, float gain, bool wrap) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        long j = at + static_cast<long>(i);
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 10, position -1 gives -1, then 9.
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        dst[static_cast<size_t>(j)] += src[i] * gain;
    }
}

void echo(Buffer& b, double delay_seconds, float feedback, float mix) {
    const size_t d = static_cast<size_t>(samples(delay_seconds));
    if (d == 0 || d >= b.size()) return;
    Buffer wet(b.size(), 0.0f);
    // wet feeds on itself, so each repeat is weaker by the feedback factor. b is changed only
    // afterwards, and repeats past its end are cut off.
    for (size_t i = d; i < b.size(); ++i) wet[i] = b[i - d] + wet[i - d] * feedback;
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * mix;
}

namespace {
// WAV numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xffff));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool write_wav(const std::string& path, const Buffer& b, std::string& error) {
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(b.size() * 2);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, data_bytes);
    for (float s : b) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    // The data goes to a neighbouring file that then takes the target's name. The inner block
    // closes the stream before the rename.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

bool read_wav(const std::string& path, Buffer& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    // Walks the chunks, each with a 4-byte name and a 4-byte length. The format chunk must come
    // before the data, since the samples cannot be read without it.
    while (pos + 8 <= d.size()) {
        const std::uint32_t len = get32(d.data() + pos + 4);
        const size_t body = pos + 8;
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0 && body + 16 <= d.size()) {
            channels = get16(d.data() + body + 2);
            rate = static_cast<int>(get32(d.data() + body + 4));
            bits = get16(d.data() + body + 14);
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0) {
            if (bits != 16 || channels <= 0 || rate <= 0) {
                error = path + ": only 16-bit PCM is read";
                return false;
            }
            // A streamed file may leave the size unset: take what is there.
            const size_t avail = d.size() - body;
            const size_t bytes = len == 0 || len > avail ? avail : len;
            const size_t frames = bytes / (2 * static_cast<size_t>(channels));
            Buffer mono(frames);
            for (size_t i = 0; i < frames; ++i) {
                float s = 0;
                for (int c = 0; c < channels; ++c)
                    s += static_cast<std::int16_t>(get16(d.data() + body + (i * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2)) / 32768.0f;
                mono[i] = s / static_cast<float>(channels);
            }
            if (rate == kRate) {
                out = std::move(mono);
                return true;
            }
            // Linear interpolation: a file at half of kRate has ratio 0.5, so the result is twice
            // as long and sample 1 lies midway between source samples 0 and 1. At the end i1 stays
            // on the last frame.
            const double ratio = static_cast<double>(rate) / kRate;
            out.assign(static_cast<size_t>(static_cast<double>(frames) / ratio), 0.0f);
            for (size_t i = 0; i < out.size(); ++i) {
                const double p = static_cast<double>(i) * ratio;
                const size_t i0 = static_cast<size_t>(p);
                const size_t i1 = std::min(i0 + 1, frames - 1);
                const float t = static_cast<float>(p - static_cast<double>(i0));
                out[i] = mono[i0] + (mono[i1] - mono[i0]) * t;
            }
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes up 6.
        pos = body + len + (len & 1u);
    }
    error = path + " has no sound data";
    return false;
}

}  // namespace synth
