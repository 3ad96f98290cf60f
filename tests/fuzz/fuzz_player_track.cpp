// A player track file of the data folder (tracks/track_N.json): any bytes. A file that cannot be read is
// refused with one message naming it; one that is read holds a track that builds, and writes back to the
// same track.
#include "driving/editor/player_tracks.hpp"
#include "driving/track/track_builder.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerTrack t;
    std::string error;
    if (!PlayerTracks::ReadText(text, "tracks/track_1.json", t, error)) {
        if (error.find("tracks/track_1.json") == std::string::npos) fuzz::fuzz_fail("a refusal that does not name the file: " + error);
        return 0;
    }
    TrackBuild build;
    if (!build_track_text(t.level, "level", build, error)) fuzz::fuzz_fail("a track file was read whose track does not build: " + error);
    PlayerTrack back;
    if (!PlayerTracks::ReadText(PlayerTracks::WriteText(t), "tracks/track_1.json", back, error) || back.level != t.level || back.name != t.name)
        fuzz::fuzz_fail("a track file does not read back as written: " + error);
    return 0;
}
