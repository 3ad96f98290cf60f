#include <SDL.h>
#include <SDL_mixer.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "app/register_all.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/voice_renderer.hpp"
#include "platform/scene/content_dir.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

// A clip whose sample i is i.
std::vector<std::int16_t> ramp(int frames) {
    std::vector<std::int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<std::int16_t>(i);
    return s;
}

TEST(VoiceRenderer, PitchResamplesAndEndsEarlierOrWraps) {
    auto clip = ramp(100);
    ChannelVoice v;
    v.samples = clip.data();
    v.frames = 100;
    v.voice = 1;
    v.gain = v.target_gain = 1.0f;
    v.step = 2.0;
    std::vector<std::int16_t> out(64);
    EXPECT_EQ(render_voice(v, out.data(), 64), 50);  // twice as fast: the clip is done after 50 samples
    EXPECT_EQ(out[10], 20);
    EXPECT_EQ(out[60], 0);  // silence after the end
    EXPECT_TRUE(v.ended);

    v = ChannelVoice{};
    v.samples = clip.data();
    v.frames = 100;
    v.voice = 1;
    v.gain = v.target_gain = 1.0f;
    v.step = 0.5;  // half speed reads between samples
    v.position = 10.0;
    render_voice(v, out.data(), 4);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 10);  // 10.5 rounds toward zero in the cast
    EXPECT_EQ(out[2], 11);

    v.loop = true;
    v.step = 1.0;
    v.position = 98.0;
    render_voice(v, out.data(), 4);
    EXPECT_EQ(out[0], 98);
    EXPECT_EQ(out[1], 99);
    EXPECT_EQ(out[2], 0);  // a loop goes round
    EXPECT_FALSE(v.ended);
}

TEST(VoiceRenderer, GainGlidesOverABufferAndPausedIsSilentInPlace) {
    std::vector<std::int16_t> loud(100, 10000);
    ChannelVoice v;
    v.samples = loud.data();
    v.frames = 100;
    v.voice = 1;
    v.gain = 0.0f;
    v.target_gain = 1.0f;
    std::vector<std::int16_t> out(10);
    render_voice(v, out.data(), 10);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[9], 9000, 1);
    EXPECT_EQ(v.gain, 1.0f);
    v.paused = true;
    const double at = v.position;
    EXPECT_EQ(render_voice(v, out.data(), 10), 0);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(v.position, at);
}

// The shipped sounds: readable, mono 16-bit at 22050 Hz, small, and the loops join without a click.
TEST(AudioContent, ShippedClipsAreSmallMonoAndLoopsAreSeamless) {
    const std::filesystem::path dir = std::filesystem::path(find_content_dir()) / "audio";
    std::uintmax_t total = 0;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        ++count;
        total += e.file_size();
        SDL_AudioSpec wav{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(e.path().c_str(), &wav, &buf, &len), nullptr) << e.path();
        EXPECT_EQ(wav.freq, 22050) << e.path();
        EXPECT_EQ(wav.channels, 1) << e.path();
        EXPECT_EQ(wav.format, AUDIO_S16LSB) << e.path();
        const auto name = e.path().filename().string();
        if (name == "engine_loop.wav" || name.rfind("music_", 0) == 0) {
            const auto* s = reinterpret_cast<const std::int16_t*>(buf);
            const size_t n = len / 2;
            // The step from the last sample to the first is no bigger than the steps inside the loop.
            int biggest = 0;
            for (size_t i = 1; i < n; ++i) biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s[0] - s[n - 1]), biggest / 2 + 1) << name;
        }
        SDL_FreeWAV(buf);
    }
    EXPECT_GE(count, 19);
    EXPECT_LT(total, 5u * 1024 * 1024);
}

// The real device through SDL2_mixer, on SDL's dummy driver (no sound card needed).
class AudioDeviceTest : public AppTest {
protected:
    AppOptions options() override {
        AppOptions o = AppTest::options();
        o.headless = false;
        return o;
    }
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        AppTest::SetUp();
    }
};

TEST_F(AudioDeviceTest, OpensSdlMixerAndPlaysClips) {
    Audio& audio = app().system<Audio>();
    ASSERT_STREQ(audio.backend_name(), "sdl2_mixer") << "the dummy audio driver did not open";
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine_loop.wav", "loop": true, "pitch": 1.7}]},
        {"name": "Fx", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})"));
    auto* engine = obj("Engine")->get_component<AudioSource>();
    auto* fx = obj("Fx")->get_component<AudioSource>();
    // Clip lengths are the same as the silent backend reads them, and the clip keeps the file's own
    // samples: one a second at its 22050 Hz, not converted up to a bigger device format.
    EXPECT_NEAR(engine->clip_length(), 2.0, 1e-3);
    auto engine_clip = audio.clip("engine_loop.wav");
    ASSERT_TRUE(engine_clip);
    EXPECT_EQ(engine_clip->frequency, 22050);
    EXPECT_EQ(engine_clip->frames, 44100);
    step();
    // The effect on the channel renders the voice on SDL's audio thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.backend().rendered_frames() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    EXPECT_GT(audio.backend().rendered_frames(), 0);
    EXPECT_TRUE(engine->is_playing());

    // More sounds than channels: the extra ones stay silent, with one warning, and nothing breaks.
    for (int i = 0; i < Audio::kChannels + 8; ++i) fx->play_one_shot("coin.wav");
    step();
    EXPECT_EQ(audio.backend().dropped_voices(), 9);
    step();
    EXPECT_EQ(log().count("more sounds at once than the 32 device channels"), 1);
    step_seconds(0.6);
    EXPECT_EQ(audio.backend().dropped_voices(), 0);
    EXPECT_FALSE(fx->is_playing());
    EXPECT_FALSE(log().contains("cannot", LogLevel::Warning));
}

// The "fmt " and "data" chunks of a RIFF WAV file, read straight from its bytes.
struct WavFile {
    int rate = 0, channels = 0, bits = 0;
    std::uint32_t data_bytes = 0;
};
WavFile read_wav_header(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&b](size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    WavFile w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt " && at + 24 <= b.size()) {
            w.channels = static_cast<int>(u32(at + 10) & 0xffff);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = static_cast<int>(u32(at + 22) & 0xffff);
        } else if (id == "data") {
            w.data_bytes = size;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// The mixer runs at the shipped clips' own format, so every loaded chunk is the file's samples and no
// more: its length is the WAV's data size, and its buffer is not a bigger working buffer left over from
// a conversion.
TEST_F(AudioDeviceTest, TheMixerRunsAtTheClipsFormatAndChunksStayTheSizeOfTheFile) {
    Audio& audio = app().system<Audio>();
    ASSERT_STREQ(audio.backend_name(), "sdl2_mixer");
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
    EXPECT_EQ(freq, 22050);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(audio.backend().mix_rate(), freq);

    const std::filesystem::path dir = std::filesystem::path(find_content_dir()) / "audio";
    std::uintmax_t chunk_bytes = 0, file_bytes = 0;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        const std::string name = e.path().filename().string();
        const WavFile wav = read_wav_header(e.path());
        EXPECT_EQ(wav.rate, freq) << name;
        EXPECT_EQ(wav.channels, channels) << name;
        EXPECT_EQ(wav.bits, 16) << name;
        auto clip = audio.clip(name);
        ASSERT_TRUE(clip && clip->native) << name;
        const auto* chunk = static_cast<const Mix_Chunk*>(clip->native);
        EXPECT_EQ(chunk->alen, wav.data_bytes) << name;
        EXPECT_EQ(clip->frames, wav.data_bytes / 2) << name;
#ifdef __GLIBC__
        // A big block comes from its own pages, so up to one page more.
        EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + 4096u) << name;
#endif
        chunk_bytes += chunk->alen;
        file_bytes += e.file_size();
        ++count;
    }
    EXPECT_GE(count, 19);
    EXPECT_LE(chunk_bytes, file_bytes);
}

// A clip in another format than the mix (a 44.1 kHz stereo WAV, an OGG) is converted once at load; its
// length stays what the file says, its tone stays the same, the chunk keeps only the converted samples,
// and a file that is no sound is refused with the reason.
TEST_F(AudioDeviceTest, ClipsOfAnotherFormatAreConvertedOnceAtLoad) {
    Audio& audio = app().system<Audio>();
    ASSERT_STREQ(audio.backend_name(), "sdl2_mixer");
    TempDir dir;
    const int rate = 44100, frames = 44100 / 2;
    std::string wav = "RIFF";
    auto put32 = [&wav](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto put16 = [&wav](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    put32(36 + frames * 4);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(rate);
    put32(rate * 4);
    put16(4);
    put16(16);
    wav += "data";
    put32(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate));
        put16(static_cast<std::uint16_t>(v));
        put16(static_cast<std::uint16_t>(v));
    }
    write_text(dir.file("stereo.wav"), wav);
    const std::string ogg = (std::filesystem::canonical(find_content_dir()).parent_path() / "tests" / "audio" / "data" / "tone_440.ogg").string();
    std::string error;
    for (const std::string& path : {dir.file("stereo.wav"), ogg}) {
        SCOPED_TRACE(path);
        AudioClip clip;
        ASSERT_TRUE(audio.backend().load(path, clip, error)) << error;
        const int mix_rate = audio.backend().mix_rate();
        EXPECT_EQ(clip.frequency, mix_rate);
        EXPECT_NEAR(clip.length, 0.5, 0.01);
        EXPECT_NEAR(static_cast<double>(clip.frames), 0.5 * mix_rate, 0.01 * mix_rate);
        const auto* chunk = static_cast<const Mix_Chunk*>(clip.native);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->alen, static_cast<Uint32>(clip.frames) * 2u);
#ifdef __GLIBC__
        EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + 4096u);
#endif
        // Both are a 440 Hz sine: about 880 sign changes a second at the mixer's rate.
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        long crossings = 0;
        for (long long i = 1; i < clip.frames; ++i)
            if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
        EXPECT_NEAR(static_cast<double>(crossings) / clip.length, 880.0, 40.0);
    }

    write_text(dir.file("text.wav"), "not a sound at all");
    AudioClip bad;
    EXPECT_FALSE(audio.backend().load(dir.file("text.wav"), bad, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(bad.native, nullptr);
}

TEST(AudioDeviceFallback, NoDeviceMeansOneWarningAndSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TempDir dir;
    AppOptions o;
    o.headless = false;
    o.data_dir = dir.path();
    o.log_to_stderr = false;
    App app(o);
    Audio& audio = app.system<Audio>();
    EXPECT_STREQ(audio.backend_name(), "silent");
    EXPECT_EQ(app.log().count("Audio: cannot open the audio device"), 1);
    EXPECT_EQ(app.log().count_level(LogLevel::Warning), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// SDL's disk driver writes the device output to a file: what the player would hear, sample for sample.
// Plays `clip` looped at `pitch` until half a second of it went out (more than one pass of the clips
// played here); returns the device's samples.
std::vector<std::int16_t> captured(const std::string& clip, float pitch, int& rate) {
    TempDir dir;
    const std::string raw = dir.file("out.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        AppOptions o;
        o.headless = false;
        o.data_dir = dir.path();
        o.log_to_stderr = false;
        App app(o);
        register_all_types(app.types());
        Audio& audio = app.system<Audio>();
        EXPECT_STREQ(audio.backend_name(), "sdl2_mixer");
        rate = audio.backend().mix_rate();
        const std::string scene = R"({"objects": [{"name": "Beep", "components": [{"type": "AudioSource",
            "clip": ")" + clip + R"(", "loop": true, "pitch": )" + std::to_string(pitch) + "}]}]}";
        EXPECT_TRUE(app.scenes().load_json_now(nlohmann::json::parse(scene), "T"));
        app.step(0.0);  // the voice reaches the device at the clip's very start
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio.backend().rendered_frames() < rate / 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.step(1.0 / 60.0);
        }
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string bytes = read_text(raw);
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// Sign changes per second of sound.
double crossing_rate(const std::vector<std::int16_t>& s, int rate, int& peak) {
    peak = 0;
    long crossings = 0;
    size_t sounding = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (s[i] != 0) ++sounding;
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    const double seconds = static_cast<double>(sounding) / rate;
    return seconds > 0.1 ? static_cast<double>(crossings) / seconds : 0.0;
}

TEST(AudioDeviceOutput, DiskDriverHearsTheVoiceAtItsPitch) {
    int rate = 0, peak = 0;
    // The looped 880 Hz beep: about 1760 sign changes a second; twice the pitch, twice as many.
    const auto normal = captured("countdown_beep.wav", 1.0f, rate);
    EXPECT_EQ(rate, 22050);
    EXPECT_NEAR(crossing_rate(normal, rate, peak), 1760.0, 250.0);
    EXPECT_GT(peak, 8000);
    const auto doubled = captured("countdown_beep.wav", 2.0f, rate);
    EXPECT_NEAR(crossing_rate(doubled, rate, peak), 3520.0, 400.0);
}

// At full volume and pitch 1 the device gets the file's own samples, unchanged: the mixer runs at the
// clips' format, so nothing is resampled or rounded on the way.
TEST(AudioDeviceOutput, AtPitchOneTheDeviceGetsTheFileSampleForSample) {
    int rate = 0;
    const auto out = captured("countdown_beep.wav", 1.0f, rate);
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    const std::string path = (std::filesystem::path(find_content_dir()) / "audio" / "countdown_beep.wav").string();
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buf, &len), nullptr);
    std::vector<std::int16_t> file(len / 2);
    std::memcpy(file.data(), buf, file.size() * 2);
    SDL_FreeWAV(buf);
    auto first_sound = [](const std::vector<std::int16_t>& s) {
        return static_cast<size_t>(std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) - s.begin());
    };
    const size_t at = first_sound(out), from = first_sound(file);
    ASSERT_LT(from, file.size());
    const size_t n = file.size() - from;
    ASSERT_GE(out.size(), at + n) << "less than one pass of the clip was captured";
    size_t differing = 0;
    for (size_t i = 0; i < n; ++i)
        if (out[at + i] != file[from + i]) ++differing;
    EXPECT_EQ(differing, 0u) << "of " << n << " samples";

}

}  // namespace
}  // namespace sy::test
