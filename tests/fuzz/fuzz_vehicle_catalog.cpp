// The vehicle catalog (content/config/vehicles.json): any bytes. A bad file fails whole with one message
// naming the file; a good one gives vehicles whose ratings lie in 0..1 and an index lookup that never
// leaves the list.
#include "core/vehicle_catalog.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VehicleCatalog cat;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!VehicleCatalog::parse(text, "vehicles.json", cat, error)) {
        if (error.rfind("vehicles.json", 0) != 0) fuzz::fuzz_fail("a catalog error that does not name the file: " + error);
        return 0;
    }
    if (cat.size() == 0) fuzz::fuzz_fail("a catalog accepted with no vehicles");
    for (int i = -2; i <= cat.size() + 1; ++i) {
        const VehicleRatings r = cat.at(i).ratings();
        for (float v : {r.speed, r.acceleration, r.handling})
            if (!(v >= 0.0f && v <= 1.0f)) fuzz::fuzz_fail("a rating outside 0..1");
    }
    return 0;
}
