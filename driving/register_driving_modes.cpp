// The behaviours of the driving modes: race ranking, stunt elements, scene dressing and parking.
#include "driving/ai_cars_spawner.hpp"
#include "driving/rank_manager.hpp"
#include "driving/vehicle_stats.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_driving_modes_types(TypeRegistry& types) {
    types.add<AiCarsSpawner>("AiCarsSpawner");
    types.add<VehicleStats>("VehicleStats");
    types.add<RankManager>("RankManager");
}

}  // namespace sy
