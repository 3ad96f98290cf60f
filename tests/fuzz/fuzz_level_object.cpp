// A level of the puzzle games whose levels are scene objects under "Levels" (Draw Line: reference line,
// time limit, ground edges and fills, fail zones; Clear Lot: lot cars, exit path, road and lot waypoints):
// any bytes as one level object. The level is switched on under "Levels" beside the 2D physics settings
// and a floor, and runs for a few physics steps, as when the player reaches it.
#include <nlohmann/json.hpp>

#include "platform/scene/scene_manager.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<App> app_slot;
    if (!app_slot) fuzz::fresh_app(app_slot);
    App& app = *app_slot;
    auto level = nlohmann::json::parse(data, data + size, nullptr, false);
    if (level.is_discarded() || !level.is_object()) return 0;
    level["active"] = true;
    static const nlohmann::json around = nlohmann::json::parse(R"([
        {"name": "Physics", "components": [{"type": "Physics2DSettings", "ignoreLayerCollisions": ["Ignore Raycast|SecondCar"],
                                             "velocityIterations": 4, "positionIterations": 2}]},
        {"name": "Floor", "components": [{"type": "BoxCollider"}]}])");
    nlohmann::json objects = around;
    objects.push_back({{"name", "Levels"}, {"children", nlohmann::json::array({level})}});
    if (!app.scenes().load_json_now({{"objects", objects}}, "LevelFuzz")) return 0;
    app.step_frames(6);
    app.scenes().load_json_now(nlohmann::json{{"objects", nlohmann::json::array()}}, "Empty");
    app.step_frames(1);
    return 0;
}
