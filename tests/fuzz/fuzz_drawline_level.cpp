// A Draw Line level as the level file gives it: any bytes as one level object (its reference line and time
// limit, its ground edges and their fills, fail zones, coins, finish). The level is switched on in a scene
// with the game's 2D physics settings and runs for a few physics steps, as when the player reaches it.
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
    const nlohmann::json physics = nlohmann::json::parse(R"({"name": "Physics", "components": [{"type": "Physics2DSettings",
        "ignoreLayerCollisions": ["Ignore Raycast|SecondCar"], "velocityIterations": 4, "positionIterations": 2}]})");
    const nlohmann::json scene = {{"objects", nlohmann::json::array({physics, level})}};
    if (!app.scenes().load_json_now(scene, "DrawLineFuzz")) return 0;
    app.step_frames(6);
    app.scenes().load_json_now(nlohmann::json{{"objects", nlohmann::json::array()}}, "Empty");
    app.step_frames(1);
    return 0;
}
