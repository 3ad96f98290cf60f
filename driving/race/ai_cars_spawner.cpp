/*
 * Walks the spawn list once at the start, puts a copy of each template at its point, and overrides
 * the driver's settings where the level gives some. An entry that cannot be placed is skipped
 * without stopping the rest.
 */
#include "driving/race/ai_cars_spawner.hpp"

#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/ai_driver.hpp"

namespace sy {

void AiCarsSpawner::start() {
    for (size_t i = 0; i < ObjectsSpawnInfo.size(); ++i) {
        const SpawnInfo& info = ObjectsSpawnInfo[i];
        GameObject* point = info.spawnPoint.get();
        if (!point) {
            app().log().warning("AiCarsSpawner: entry " + std::to_string(i) + " has no spawn point; no car placed");
            continue;
        }
        GameObject* car = app().instantiate_prefab(info.objectToSpawn);
        if (!car) continue;  // the template loader has said why
        car->set_position(point->position());
        car->set_rotation(point->rotation());
        if (auto* ai = car->get_component<AIDriver>()) {
            if (info.skill > 0.0f) ai->skill = info.skill;
            if (info.topSpeed > 0.0f) ai->target_speed = info.topSpeed;
            // Zero is a real setting here, unlike above: 0 overwrites the template's share, -1
            // keeps it.
            if (catchUp >= 0.0f) ai->catch_up = catchUp;
        }
        spawned_.emplace_back(car);
    }
}

}  // namespace sy
