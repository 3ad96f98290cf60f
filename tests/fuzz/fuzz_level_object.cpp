// A level of the puzzle games whose levels are scene objects under "Levels" (Draw Line: reference line,
// time limit, ground edges and fills, fail zones; Clear Lot: lot cars, exit path, road and lot waypoints):
// any bytes as one level object. The level is switched on under "Levels" beside the 2D physics settings
// and a floor, and runs for a few physics steps, as when the player reaches it. A Clear Lot level that loads
// has no traffic car standing on one of its queue cars.
#include <nlohmann/json.hpp>

#include "clearlot/clear_lot_level.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "clearlot/vehicle.hpp"
#include "platform/physics3d/collider3d.hpp"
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
    // A Clear Lot level that loads has no traffic car standing on a queue car (it would crash at once).
    for (ClearLotLevel* l : app.find_objects_of_type<ClearLotLevel>(true))
        for (Vehicle* t : l->game_object().get_components_in_children<Vehicle>(true))
            for (const auto& q : l->lotCars)
                if (LotVehicle* car = q.get()) {
                    auto inner = [](GameObject& g) {  // the radius of the circle inside the car's footprint
                        const auto* box = g.get_component<BoxCollider>();
                        const glm::vec3 s = box ? box->size * g.lossy_scale() : glm::vec3(0.9f, 0.6f, 1.8f);
                        return 0.5f * std::min(std::abs(s.x), std::abs(s.z));
                    };
                    const glm::vec3 d = t->game_object().position() - car->game_object().position();
                    if (glm::length(glm::vec2(d.x, d.z)) < inner(t->game_object()) + inner(car->game_object()) - 1e-3f)
                        fuzz::fuzz_fail("a Clear Lot level with a traffic car on a queue car");
                }
    app.step_frames(6);
    app.scenes().load_json_now(nlohmann::json{{"objects", nlohmann::json::array()}}, "Empty");
    app.step_frames(1);
    return 0;
}
