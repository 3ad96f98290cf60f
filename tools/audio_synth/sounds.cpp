/*
 * Builds each sound as a mono float buffer, sample by sample, from sines, harmonic waves and
 * seeded noise shaped by exponential decays. The common path is to render or mix layers at
 * hand-set gains, filter, fade, and level last, since the earlier steps change the peak. One-shot
 * effects use plain filters and unwrapped mixing, while the engine and songs use loop filters, and
 * the songs wrap their note tails. Each noisy sound owns a generator with a fixed seed, so the
 * order and number of draws are part of the sound: an added or moved draw changes what follows it.
 */
#include "sounds.hpp"

#include <algorithm>
#include <array>

namespace synth {

namespace {

using K = Biquad::Kind;

// One note of a band-limited wave with an attack/decay envelope.
Buffer tone(double hz, double seconds, int harmonics, double tilt, bool odd, double attack, double decay) {
    Buffer b(static_cast<size_t>(samples(seconds)));
    for (size_t i = 0; i < b.size(); ++i) {
        // Phase is counted in cycles, so hz * t is enough for a steady pitch; gliding sounds add
        // up hz / kRate instead.
        const double t = static_cast<double>(i) / kRate;
        // Attack and decay both run from t = 0, so the peak is a little under 1: 4 ms attack with
        // 0.5 s decay reaches exp(-0.008), about 0.992. The floor on attack avoids dividing by
        // zero.
        const double env = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / decay);
        b[i] = static_cast<float>(harmonic_wave(hz * t, hz, harmonics, tilt, odd) * env);
    }
    // A note may be cut while still loud: the first coin note is at exp(-0.15), about 0.86, when
    // it ends, and would click without this ramp.
    fade(b, 0.0, 0.01);
    return b;
}

// A smooth periodic curve through `points` values (cosine interpolation, wrapping).
double periodic_curve(const std::vector<double>& points, double phase01) {
    // Needs at least one point and a phase that is not negative. With 4 points and phase 0.875, x
    // is 3.5, so the result is halfway between point 3 and point 0, which is the wrap.
    const double x = phase01 * static_cast<double>(points.size());
    const size_t i0 = static_cast<size_t>(x) % points.size();
    const size_t i1 = (i0 + 1) % points.size();
    const double f = x - std::floor(x);
    const double w = (1 - std::cos(f * kPi)) / 2;
    return points[i0] * (1 - w) + points[i1] * w;
}

}  // namespace

Buffer engine_loop() {
    // Two seconds hold a whole number of every cycle in it (firing at 45 Hz, the lope at half of it, the
    // cylinder-to-cylinder wobble in 90 steps), and the noise is filtered around the loop, so it repeats
    // without a seam at any pitch.
    Rng rng(0xE9E1);
    // A new length or pitch must keep f0 * len an even whole number: here 90 firings and 45 lope
    // cycles. Otherwise a cycle is cut at the loop point.
    const double len = 2.0, f0 = 45.0;
    Buffer b(static_cast<size_t>(samples(len)));
    const int cycles = static_cast<int>(f0 * len);
    std::vector<double> jitter(static_cast<size_t>(cycles));
    // One loudness per firing, from 0.85 to 1.15; the curve below glides between them and from the
    // last back to the first.
    for (auto& j : jitter) j = 0.85 + 0.3 * rng.uniform();
    std::array<double, 14> phases{};
    // Scattered starting phases keep the 14 harmonics from all peaking together.
    for (auto& p : phases) p = rng.uniform();
    Buffer noise(b.size());
    for (auto& n : noise) n = static_cast<float>(rng.bipolar());
    filter_loop(noise, K::LowPass, 900.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Position inside the current firing, 0 to 1. A firing lasts 490 samples, and the pulse
        // falls from 1 to about 0.007 across it.
        const double cyc = std::fmod(f0 * t, 1.0);
        double v = 0.0;
        for (int k = 1; k <= 14; ++k)
            v += std::sin(kTau * (f0 * k * t + phases[static_cast<size_t>(k - 1)])) / std::pow(k, 1.1);
        const double lope = 1.0 + 0.22 * std::sin(kTau * f0 * 0.5 * t);
        const double pulse = std::exp(-cyc * 5.0);  // each firing is a knock that dies away
        const double amp = periodic_curve(jitter, t / len);
        v = v * (0.55 + 0.45 * pulse) * lope * amp + noise[i] * 1.4 * pulse * amp;
        // tanh looks at one sample at a time and has no memory, so it rounds off peaks without
        // disturbing the loop.
        b[i] = static_cast<float>(std::tanh(v * 0.9));
    }
    // Filtering after tanh also tames the overtones it adds.
    filter_loop(b, K::LowPass, 2400.0, 0.7);
    filter_loop(b, K::HighPass, 35.0, 0.7);
    normalize(b, -3.0);
    return b;
}

Buffer click() {
    Rng rng(0xC11C);
    Buffer b(static_cast<size_t>(samples(0.05)));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Three layers with their own decay times: the noise is gone first (1.5 ms), then the high
        // sine (6 ms), and the low one lasts longest (12 ms).
        b[i] = static_cast<float>(std::sin(kTau * 2300 * t) * std::exp(-t / 0.006) * 0.8 +
                                  std::sin(kTau * 700 * t) * std::exp(-t / 0.012) * 0.5 +
                                  rng.bipolar() * std::exp(-t / 0.0015) * 0.6);
    }
    filter(b, K::HighPass, 300.0, 0.7);
    fade(b, 0.0, 0.01);
    normalize(b, -6.0);
    return b;
}

Buffer coin() {
    // The classic two-note pickup: a short B5, then a ringing E6.
    Buffer b(static_cast<size_t>(samples(0.55)), 0.0f);
    // The second note starts where the first ends and stops at 0.545 s, just inside the 0.55 s
    // buffer.
    mix_into(b, tone(midi_hz(83), 0.075, 7, 1.0, true, 0.002, 0.5), 0, 0.8f, false);
    mix_into(b, tone(midi_hz(88), 0.47, 7, 1.0, true, 0.002, 0.14), samples(0.075), 0.8f, false);
    filter(b, K::LowPass, 7000.0, 0.7);
    normalize(b, -4.0);
    return b;
}

Buffer tick() {
    // One tick and its gap: looped, it ticks 12.5 times a second while a counter counts.
    Rng rng(0x71C4);
    Buffer b(static_cast<size_t>(samples(0.08)), 0.0f);
    // Only the first 14 ms are filled. By then the decay is below 1% of its start, so the step to
    // silence is tiny; the zeros after it are the gap and must stay for the tick rate to hold.
    const size_t n = static_cast<size_t>(samples(0.014));
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>((std::sin(kTau * 3200 * t) * 0.7 + rng.bipolar() * 0.3) * std::exp(-t / 0.003));
    }
    normalize(b, -8.0);
    return b;
}

Buffer countdown_beep() {
    Buffer b = tone(880.0, 0.28, 3, 2.0, false, 0.004, 0.5);
    // The note is still at about 57% here, so this longer fade, on top of the one in tone, makes
    // the ending.
    fade(b, 0.0, 0.05);
    normalize(b, -5.0);
    return b;
}

Buffer countdown_go() {
    // An octave above the countdown beep, and longer.
    Buffer b = tone(1760.0, 0.7, 5, 1.5, true, 0.004, 0.6);
    fade(b, 0.0, 0.15);
    normalize(b, -4.0);
    return b;
}

Buffer win_jingle() {
    // C major run-up and a held chord, pulse lead over a bass, with a short echo.
    Buffer b(static_cast<size_t>(samples(2.4)), 0.0f);
    const double step = 0.12;
    const std::array<int, 3> run{72, 76, 79};
    for (size_t i = 0; i < run.size(); ++i)
        mix_into(b, tone(midi_hz(run[i]), 0.2, 9, 1.0, false, 0.003, 0.12), samples(step * static_cast<double>(i)), 0.5f, false);
    // The chord enters at 0.36 s, on the step after the run, and ends at 1.96 s, which leaves 0.44
    // s for the echo to die away.
    const long hold = samples(step * 3);
    for (int n : {72, 76, 79, 84}) mix_into(b, tone(midi_hz(n), 1.6, 9, 1.2, false, 0.005, 0.55), hold, 0.28f, false);
    mix_into(b, tone(midi_hz(48), 1.6, 6, 1.0, true, 0.005, 0.6), hold, 0.45f, false);
    mix_into(b, tone(midi_hz(96), 0.5, 3, 2.0, false, 0.002, 0.15), hold, 0.15f, false);
    echo(b, 0.16, 0.3f, 0.35f);
    filter(b, K::LowPass, 6500.0, 0.7);
    fade(b, 0.0, 0.3);
    normalize(b, -2.0);
    return b;
}

Buffer fail_jingle() {
    // Four falling trombone notes, the last one wobbling.
    Buffer b(static_cast<size_t>(samples(2.2)), 0.0f);
    const std::array<int, 4> notes{67, 66, 65, 64};
    for (size_t k = 0; k < notes.size(); ++k) {
        const bool last = k == notes.size() - 1;
        const double dur = last ? 1.1 : 0.36;
        Buffer n(static_cast<size_t>(samples(dur)));
        double phase = 0.0;
        // A fresh filter for each note, so no ringing carries over from the one before.
        Biquad wah;
        for (size_t i = 0; i < n.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = midi_hz(notes[k] - 12) * (last ? 1.0 + 0.018 * std::sin(kTau * 6.0 * t) : 1.0);
            // The phase is summed because the last note's pitch moves; hz * t would make the
            // wobble grow wider with time.
            phase += hz / kRate;
            const double env = std::min(1.0, t / 0.03) * (last ? std::exp(-t / 0.7) : std::exp(-t / 0.5));
            // The cutoff opens from 300 Hz over 0.12 s, then closes with the envelope: at 0.12 s
            // an early note is at about 1716 Hz.
            wah.set(K::LowPass, 300.0 + 1800.0 * std::min(1.0, t / 0.12) * env, 2.0);
            n[i] = wah.process(static_cast<float>(harmonic_wave(phase, hz, 20, 1.0, false) * env));
        }
        fade(n, 0.0, 0.03);
        mix_into(b, n, samples(0.4 * static_cast<double>(k)), 0.7f, false);
    }
    // The last note starts at 1.2 s and lasts 1.1 s, so it is still sounding at the end of the
    // buffer and this fade closes it.
    fade(b, 0.0, 0.2);
    normalize(b, -2.0);
    return b;
}

Buffer crash() {
    // A thump, a burst of noise closing down, and a scatter of metal pieces ringing.
    Rng rng(0xC7A5);
    Buffer b(static_cast<size_t>(samples(1.5)), 0.0f);
    Biquad lp;
    double thump_phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The cutoff slides from 7300 Hz towards 300 Hz, so the burst gets duller as it fades.
        lp.set(K::LowPass, 300.0 + 7000.0 * std::exp(-t / 0.18), 0.8);
        const double noise = lp.process(static_cast<float>(rng.bipolar())) * std::min(1.0, t / 0.002) * std::exp(-t / 0.3);
        // The thump's pitch drops from 80 Hz towards 35 Hz, hence the running phase.
        thump_phase += (35.0 + 45.0 * std::exp(-t / 0.05)) / kRate;
        const double thump = std::sin(kTau * thump_phase) * std::exp(-t / 0.14);
        b[i] = static_cast<float>(noise * 1.1 + thump * 0.9);
    }
    for (int k = 0; k < 9; ++k) {
        // These draws follow the 33075 noise draws above, so a new buffer length also changes the
        // pieces. The top pitch, 3300 Hz, puts the 2.76 partial near 9108 Hz, under the 11025 Hz
        // limit.
        const double hz = 500.0 + rng.uniform() * 2800.0;
        const double start = rng.uniform() * 0.45;
        const double decay = 0.05 + rng.uniform() * 0.25;
        // Five decay times, by which point the ring is below 1%.
        Buffer ring(static_cast<size_t>(samples(decay * 5)));
        for (size_t i = 0; i < ring.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            ring[i] = static_cast<float>((std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 2.76 * t)) * std::exp(-t / decay));
        }
        mix_into(b, ring, samples(start), 0.12f, false);
    }
    fade(b, 0.0, 0.25);
    normalize(b, -1.0);
    return b;
}

Buffer skid() {
    // A tyre squeal: a wavering whistle over band-passed hiss.
    Rng rng(0x5C1D);
    Buffer b(static_cast<size_t>(samples(1.2)), 0.0f);
    Biquad bp;
    bp.set(K::BandPass, 1600.0, 1.5);
    double phase = 0.0, drift = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A random walk that leaks back to zero over about 2000 samples (0.09 s), so the pitch
        // wanders without running away.
        drift = drift * 0.9995 + rng.bipolar() * 0.6;
        const double hz = 1050.0 + drift * 2.0 + 25.0 * std::sin(kTau * 7.0 * t);
        phase += hz / kRate;
        const double squeal = std::sin(kTau * phase) * 0.6 + std::sin(kTau * phase * 2.0) * 0.15 + std::sin(kTau * phase * 3.0) * 0.08;
        const double hiss = bp.process(static_cast<float>(rng.bipolar()));
        const double env = std::min(1.0, t / 0.04) * (t > 0.85 ? std::exp(-(t - 0.85) / 0.1) : 1.0);
        b[i] = static_cast<float>((squeal * (0.8 + 0.2 * std::sin(kTau * 13.0 * t)) + hiss * 1.2) * env);
    }
    fade(b, 0.0, 0.05);
    normalize(b, -4.0);
    return b;
}

Buffer whoosh() {
    // Air rushing past: noise through a band that rises and falls with the swell.
    Rng rng(0x3005);
    Buffer b(static_cast<size_t>(samples(0.8)), 0.0f);
    Biquad bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / 0.8 / kRate;  // 0..1
        // The swell peaks near 0.36 s and is back at zero near 0.73 s. The clamp holds it there;
        // without it the sine would go negative and its square would rise again at the end.
        const double swell = std::pow(std::sin(kPi * std::min(1.0, t * 1.1)), 2.0);
        bp.set(K::BandPass, 350.0 + 2200.0 * swell, 1.2);
        b[i] = static_cast<float>(bp.process(static_cast<float>(rng.bipolar())) * swell);
    }
    normalize(b, -4.0);
    return b;
}

namespace {

// Filled by position in the calls below, so the field order matters; minor[i] belongs to
// chords[i].
struct Song {
    double bpm;
    std::array<int, 4> chords;     // root notes (MIDI), one chord per bar, played twice
    std::array<bool, 4> minor;
    // True puts a kick on all four beats and sixteenth hats; false gives kicks on beats one and
    // three and eighth hats.
    bool four_on_floor;
    // Feeds only the snare and hat noise; the notes do not depend on it.
    std::uint64_t seed;
};

// The generator is shared across the song, so repeated hits differ slightly. The kick draws
// nothing from it.
void add_drum(Buffer& b, long at, int kind, Rng& rng, float gain) {
    Buffer d;
    if (kind == 0) {  // kick
        d.resize(static_cast<size_t>(samples(0.3)));
        double ph = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            ph += (45.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
            d[i] = static_cast<float>(std::sin(kTau * ph) * std::exp(-t / 0.12));
        }
    } else if (kind == 1) {  // snare
        d.resize(static_cast<size_t>(samples(0.2)));
        for (size_t i = 0; i < d.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            d[i] = static_cast<float>(rng.bipolar() * std::exp(-t / 0.06) * 0.7 + std::sin(kTau * 190 * t) * std::exp(-t / 0.04) * 0.5);
        }
        filter(d, K::HighPass, 400.0, 0.7);
    } else {  // hat
        d.resize(static_cast<size_t>(samples(0.05)));
        for (size_t i = 0; i < d.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            d[i] = static_cast<float>(rng.bipolar() * std::exp(-t / 0.012));
        }
        filter(d, K::HighPass, 6000.0, 0.7);
    }
    mix_into(b, d, at, gain, true);
}

Buffer make_song(const Song& s) {
    // Eight bars; every note sits on a whole sample of the beat grid and tails wrap to the start, so the
    // loop is seamless.
    Rng rng(s.seed);
    const long beat = std::lround(kRate * 60.0 / s.bpm);
    const long sixteenth = beat / 4;
    // Built from the rounded-down sixteenth, so 16 steps fill a bar exactly. At 112 BPM a beat is
    // 11813 samples, a sixteenth 2953 and a bar 47248.
    const long bar = sixteenth * 16;
    Buffer b(static_cast<size_t>(bar * 8), 0.0f);
    // Note lengths scale with the tempo. The pad lasts 4.2 beats, so each chord overlaps the next,
    // and the last bar's runs into the first.
    const double beat_s = static_cast<double>(beat) / kRate;
    for (int bi = 0; bi < 8; ++bi) {
        const int root = s.chords[static_cast<size_t>(bi % 4)];
        const bool minor = s.minor[static_cast<size_t>(bi % 4)];
        const std::array<int, 3> triad{root, root + (minor ? 3 : 4), root + 7};
        const long at = bar * bi;
        // Pad: the triad held over the bar.
        for (int n : triad) mix_into(b, tone(midi_hz(n), beat_s * 4.2, 12, 1.3, false, 0.08, beat_s * 3), at, 0.07f, true);
        // Bass: eighths on the root, the octave on the off-beats.
        for (int e = 0; e < 8; ++e)
            mix_into(b, tone(midi_hz(root - 24 + (e % 2 ? 12 : 0)), beat_s * 0.45, 6, 1.2, true, 0.004, beat_s * 0.3),
                     at + e * sixteenth * 2, 0.3f, true);
        // Arpeggio: sixteenths up and down the chord, an octave above the pad.
        static constexpr std::array<int, 8> order{0, 1, 2, 3, 2, 1, 0, 1};
        for (int k = 0; k < 16; ++k) {
            const int idx = order[static_cast<size_t>(k % 8)];
            // Index 3 is the root an octave up, which the three-note triad lacks: with root 60, it
            // gives 84, while index 2 gives 79.
            const int note = (idx == 3 ? root + 12 : triad[static_cast<size_t>(idx)]) + 12;
            mix_into(b, tone(midi_hz(note), beat_s * 0.3, 7, 1.0, true, 0.002, beat_s * 0.12), at + k * sixteenth, 0.11f, true);
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            // The kick and snare never share a beat unless four_on_floor is set.
            if (s.four_on_floor || q % 2 == 0) add_drum(b, at + q * beat, 0, rng, 0.55f);
            if (q % 2 == 1) add_drum(b, at + q * beat, 1, rng, 0.3f);
        }
        for (int h = 0; h < (s.four_on_floor ? 16 : 8); ++h)
            add_drum(b, at + h * (s.four_on_floor ? sixteenth : 2 * sixteenth), 2, rng, h % 2 ? 0.07f : 0.11f);
    }
    // A plain filter would start from silence and leave a seam at the loop point.
    filter_loop(b, K::LowPass, 8000.0, 0.7);
    filter_loop(b, K::HighPass, 30.0, 0.7);
    normalize(b, -3.0);
    return b;
}

}  // namespace

// Chords C, A minor, F, G; the loop lasts about 17.1 s.
Buffer music_menu() { return make_song({112.0, {60, 57, 65, 67}, {false, true, false, false}, false, 0x3E40}); }

// Chords A minor, F, C, G; faster, at about 13.9 s a loop.
Buffer music_drive() { return make_song({138.0, {57, 53, 60, 55}, {true, false, false, false}, true, 0xD417}); }

}  // namespace synth
