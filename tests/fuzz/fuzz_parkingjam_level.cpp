// A Parking Jam level record (content/levels/parkingjam/level_NN.json): any bytes. A bad record fails
// with one line naming the file; a good one only points at templates that exist and has one position and
// rotation for every vehicle, hurdle and pedestrian, so building the level never reads past a list.
#include "parkingjam/level_data.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LevelTemplateCounts counts;
    counts.vehicles = 11;  // as the shipped ParkingJam scene holds them
    counts.hurdles = 5;
    counts.characters = 2;
    counts.patches = 3;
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
    for (const auto& s : r->solution)
        if (s.vehicle < 0 || s.vehicle >= static_cast<int>(r->vehiclePrefabIndexArr.size())) fuzz::fuzz_fail("a solution swipe of no vehicle");
    return 0;
}
