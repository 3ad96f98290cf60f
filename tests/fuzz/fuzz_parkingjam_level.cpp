// A Parking Jam level record (content/levels/parkingjam/level_NN.json): any bytes. A bad record fails
// with one line naming the file; a good one only points at templates that exist, has one position and
// rotation for every vehicle, hurdle and pedestrian, so building the level never reads past a list, and
// puts every vehicle on the lot's axes, inside its walls and clear of the others, so it can be cleared.
#include <cmath>

#include "parkingjam/level_data.hpp"
#include "tests/fuzz/fuzz_support.hpp"
#include "tests/parkingjam/shipped_templates.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LevelTemplateCounts counts = test::shipped_templates();
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto r = ParseLevelData(text, "level_01.json", 1, counts, error);
    if (!r) {
        if (error.find("level_01.json") == std::string::npos) fuzz::fuzz_fail("a level error that does not name the file: " + error);
        return 0;
    }
    auto inside = [](const std::vector<int>& list, int n, const char* what) {
        for (int i : list)
            if (i < 0 || i >= n) fuzz::fuzz_fail(std::string(what) + ": a template index outside the templates");
    };
    inside(r->vehiclePrefabIndexArr, counts.vehicles, "vehicles");
    inside(r->hurdlePrefabIndexArr, counts.hurdles, "hurdles");
    inside(r->characterPrefabIndexArr, counts.characters, "characters");
    if (r->envPatchIndex < 0 || r->envPatchIndex >= counts.patches || r->envNum < 0 || r->envNum > 2)
        fuzz::fuzz_fail("a lot outside the lots");
    if (r->vehiclePOSArr.size() != r->vehiclePrefabIndexArr.size() || r->vehicleROTArr.size() != r->vehiclePrefabIndexArr.size() ||
        r->hurdlePOSArr.size() != r->hurdlePrefabIndexArr.size() || r->hurdleSCLArr.size() != r->hurdlePrefabIndexArr.size() ||
        r->characterPOSArr.size() != r->characterPrefabIndexArr.size() || r->characterWPArr.size() != r->characterPrefabIndexArr.size())
        fuzz::fuzz_fail("lists of different lengths");
    for (const auto& wp : r->characterWPArr)
        if (wp.waypointsCount < 0 || static_cast<size_t>(wp.waypointsCount) != wp.waypointPOSArr.size())
            fuzz::fuzz_fail("a pedestrian path whose count is not its length");
    // Every vehicle stands on the lot's axes, inside its walls and clear of the others.
    for (size_t i = 0; i < r->vehicleROTArr.size(); ++i) {
        const glm::vec3 rot = r->vehicleROTArr[i];
        if (rot.x != 0.0f || rot.z != 0.0f || std::fmod(rot.y, 90.0f) != 0.0f) fuzz::fuzz_fail("a vehicle off the lot's axes");
        const glm::vec3 p = r->vehiclePOSArr[i];
        const glm::vec2 lot = counts.lotHalfSizes[static_cast<size_t>(r->envPatchIndex)];
        if (!(std::abs(p.x) <= lot.x && std::abs(p.z) <= lot.y)) fuzz::fuzz_fail("a vehicle off the lot");
        for (size_t k = 0; k < i; ++k)
            if (glm::length(glm::vec2(p.x - r->vehiclePOSArr[k].x, p.z - r->vehiclePOSArr[k].z)) < 1.0f)
                fuzz::fuzz_fail("two vehicles on one spot");
    }
    if (r->isBossLevel && r->totalMoves <= 0) fuzz::fuzz_fail("a boss level without moves");
    for (const auto& s : r->solution)
        if (s.vehicle < 0 || s.vehicle >= static_cast<int>(r->vehiclePrefabIndexArr.size())) fuzz::fuzz_fail("a solution swipe of no vehicle");
    return 0;
}
