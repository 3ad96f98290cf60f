// Writes the game's sounds into content/audio/ (mono, 22050 Hz, 16-bit WAV): effects and music made from
// fixed seeds, and voice-overs spoken by espeak-ng at generation time. Run from the source tree:
//
//   cmake --build build --target audio_synth && build/tools/audio_synth content/audio
//
// The same build writes the same files. A voice-over that espeak-ng cannot speak is reported, the other
// files are still written, and the exit code is 1.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dsp.hpp"
#include "sounds.hpp"

extern char** environ;

namespace {

using synth::Buffer;

// Runs espeak-ng with its arguments passed as they are (no shell) and reads back what it wrote.
bool speak(const std::string& text, Buffer& out, std::string& error) {
    char tmpl[] = "/tmp/stuntyard-voice-XXXXXX.wav";
    const int fd = ::mkstemps(tmpl, 4);
    if (fd < 0) {
        error = "cannot make a temporary file";
        return false;
    }
    ::close(fd);
    const std::string file = tmpl;
    std::vector<std::string> args{"espeak-ng", "-v", "en-us+m3", "-s", "150", "-p", "38", "-a", "180", "-w", file, text};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const int rc = ::posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "cannot run espeak-ng (install the espeak-ng package)";
        std::filesystem::remove(file);
        return false;
    }
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed on \"" + text + "\"";
        std::filesystem::remove(file);
        return false;
    }
    const bool ok = synth::read_wav(file, out, error);
    std::filesystem::remove(file);
    return ok;
}

// Trims the silence around the words, adds a little announcer slap-back, and levels it.
Buffer voice_over(Buffer b) {
    size_t first = 0, last = b.size();
    while (first < b.size() && std::abs(b[first]) < 0.01f) ++first;
    while (last > first && std::abs(b[last - 1]) < 0.01f) --last;
    const size_t pad = static_cast<size_t>(synth::samples(0.02));
    first = first > pad ? first - pad : 0;
    last = std::min(b.size(), last + pad);
    Buffer v(b.begin() + static_cast<std::ptrdiff_t>(first), b.begin() + static_cast<std::ptrdiff_t>(last));
    v.resize(v.size() + static_cast<size_t>(synth::samples(0.25)), 0.0f);
    for (float& s : v) s = std::tanh(s * 1.6f);
    synth::echo(v, 0.085, 0.2f, 0.22f);
    synth::fade(v, 0.005, 0.12);
    synth::normalize(v, -1.0);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "content/audio";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "audio_synth: cannot make %s\n", dir.string().c_str());
        return 2;
    }
    int failures = 0;
    auto write = [&](const std::string& name, const Buffer& b) {
        std::string error;
        if (!synth::write_wav((dir / name).string(), b, error)) {
            std::fprintf(stderr, "audio_synth: %s\n", error.c_str());
            ++failures;
            return;
        }
        std::printf("%-24s %6.2f s\n", name.c_str(), static_cast<double>(b.size()) / synth::kRate);
    };
    const std::vector<std::pair<std::string, std::function<Buffer()>>> effects{
        {"engine_loop.wav", synth::engine_loop}, {"click.wav", synth::click},
        {"coin.wav", synth::coin},               {"tick.wav", synth::tick},
        {"countdown_beep.wav", synth::countdown_beep}, {"countdown_go.wav", synth::countdown_go},
        {"win_jingle.wav", synth::win_jingle},   {"fail_jingle.wav", synth::fail_jingle},
        {"crash.wav", synth::crash},             {"skid.wav", synth::skid},
        {"whoosh.wav", synth::whoosh},           {"music_menu.wav", synth::music_menu},
        {"music_drive.wav", synth::music_drive},
    };
    for (const auto& [name, make] : effects) write(name, make());

    const std::vector<std::pair<std::string, std::string>> voices{
        {"vo_three.wav", "Three!"}, {"vo_two.wav", "Two!"},  {"vo_one.wav", "One!"},
        {"vo_go.wav", "Go!"},       {"vo_level_complete.wav", "Level complete!"},
        {"vo_level_failed.wav", "Level failed."},
    };
    for (const auto& [name, text] : voices) {
        Buffer raw;
        std::string error;
        if (!speak(text, raw, error)) {
            std::fprintf(stderr, "audio_synth: %s: %s\n", name.c_str(), error.c_str());
            ++failures;
            continue;
        }
        write(name, voice_over(std::move(raw)));
    }
    return failures ? 1 : 0;
}
