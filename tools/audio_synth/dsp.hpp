#pragma once
// Small sound-making kit for the audio generator: seeded noise, oscillators, filters, envelopes and a
// 16-bit mono WAV reader and writer. Everything is deterministic: the same build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

using Buffer = std::vector<float>;

inline int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: the same sequence on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t s_;
};

// RBJ biquad; coefficients may change per sample for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    void set(Kind kind, double hz, double q);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filters a loop as if it repeated forever: one pass settles the state, the second writes, so the end
// joins the start without a seam.
void filter_loop(Buffer& b, Biquad::Kind kind, double hz, double q);
void filter(Buffer& b, Biquad::Kind kind, double hz, double q);

// A sum of harmonics with amplitudes 1/k^tilt (odd harmonics only when `odd`): a band-limited saw or
// square that stays below the Nyquist frequency.
double harmonic_wave(double phase, double hz, int max_harmonics, double tilt, bool odd);

void normalize(Buffer& b, double peak_db);
void fade(Buffer& b, double in_seconds, double out_seconds);
// Adds `src` into `dst` at `at`, wrapping past the end when `wrap` (for loops).
void mix_into(Buffer& dst, const Buffer& src, long at, float gain, bool wrap);
void echo(Buffer& b, double delay_seconds, float feedback, float mix);

bool write_wav(const std::string& path, const Buffer& b, std::string& error);
// 16-bit PCM, any rate and channel count; the result is mono at kRate.
bool read_wav(const std::string& path, Buffer& out, std::string& error);

}  // namespace synth
