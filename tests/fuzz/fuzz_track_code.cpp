// The track builder's share codes (a pasted "SY1...." line, or --track CODE): any bytes. A refused code is one
// line for the player; a code that is read gives a track that builds and goes to the same code again. Input
// that starts with '{' is packed into a code first, so the strict reader behind the decoder is reached too.
#include "driving/editor/track_code.hpp"
#include "driving/track/track_builder.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string error, text;
    if (!input.empty() && input[0] == '{') {
        input = TrackCode::encode(input, error);
        if (input.empty()) fuzz::fuzz_fail("a text could not be packed: " + error);
    }
    if (!TrackCode::decode(input, text, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) fuzz::fuzz_fail("a refused code without one line of message: " + error);
        if (!text.empty()) fuzz::fuzz_fail("a refused code left a track behind");
        return 0;
    }
    TrackBuild build;
    if (!build_track_text(text, "track code", build, error)) fuzz::fuzz_fail("a code was read whose track does not build: " + error);
    std::string again;
    if (!TrackCode::decode(TrackCode::encode(text, error), again, error) || again != text) fuzz::fuzz_fail("a track does not go to its code and back");
    return 0;
}
