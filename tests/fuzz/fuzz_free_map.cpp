// A free-roam map file (content/levels/free/*.json, an open map as a list of elements): any bytes. A bad
// file fails with one message naming the file; a good one builds a map whose meshes and colliders hold only
// finite points and whose index lists stay inside their vertices.
#include <cmath>

#include "driving/free_roam/free_map.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void check_mesh(const Mesh& m, const char* what) {
    for (const auto& vertex : m.vertices)
        if (!finite(vertex.position) || !finite(vertex.normal)) fuzz::fuzz_fail(std::string(what) + ": a point that is not finite");
    for (auto i : m.indices)
        if (i >= m.vertices.size()) fuzz::fuzz_fail(std::string(what) + ": an index past the vertices");
}

void check_collider(const TrackCollider& c, const char* what) {
    for (const auto& v : c.vertices)
        if (!finite(v)) fuzz::fuzz_fail(std::string(what) + ": a point that is not finite");
    for (int i : c.indices)
        if (i < 0 || i >= static_cast<int>(c.vertices.size())) fuzz::fuzz_fail(std::string(what) + ": an index outside the vertices");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreeMapBuild build;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!build_free_map_text(text, "stunt_park.json", build, error)) {
        if (error.find("stunt_park.json") == std::string::npos) fuzz::fuzz_fail("a map error that does not name the file: " + error);
        return 0;
    }
    check_mesh(build.ground, "ground");
    check_mesh(build.stunts, "stunts");
    check_mesh(build.loops, "loops");
    check_collider(build.stunt_collider, "stunt collider");
    check_collider(build.loop_collider, "loop collider");
    if (!finite(build.spawn.position)) fuzz::fuzz_fail("a spawn that is not finite");
    return 0;
}
