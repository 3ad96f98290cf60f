// A driving level file (content/levels/MODE/level_NN.json, a track as a list of pieces): any bytes. A bad
// file fails with one message naming the file; a good one builds a track whose meshes hold only finite
// points and whose index lists stay inside their vertices.
#include <cmath>

#include "driving/track/track_builder.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

namespace {

void check_mesh(const Mesh& m, const char* what) {
    for (const auto& vertex : m.vertices)
        if (const auto& v = vertex.position; !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) fuzz::fuzz_fail(std::string(what) + ": a point that is not finite");
    for (auto i : m.indices)
        if (i >= m.vertices.size()) fuzz::fuzz_fail(std::string(what) + ": an index past the vertices");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TrackBuild build;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!build_track_text(text, "level_01.json", build, error)) {
        if (error.find("level_01.json") == std::string::npos) fuzz::fuzz_fail("a level error that does not name the file: " + error);
        return 0;
    }
    check_mesh(build.road, "road");
    check_mesh(build.loop_road, "loop road");
    check_mesh(build.dressing, "dressing");
    return 0;
}
