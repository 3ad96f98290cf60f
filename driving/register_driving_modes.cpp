// The behaviours of the driving modes: race ranking, stunt elements, scene dressing and parking.
#include "driving/ai_cars_spawner.hpp"
#include "driving/barrel_roller.hpp"
#include "driving/camera_angle_changer.hpp"
#include "driving/enforced_anti_roll.hpp"
#include "driving/fix_rotation_trigger.hpp"
#include "driving/gravity_activator.hpp"
#include "driving/mechanic_controller.hpp"
#include "driving/moving_platform.hpp"
#include "driving/roll_trigger.hpp"
#include "driving/vehicle_values_changer.hpp"
#include "driving/rank_manager.hpp"
#include "driving/vehicle_stats.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_driving_modes_types(TypeRegistry& types) {
    types.add<AiCarsSpawner>("AiCarsSpawner");
    types.add<VehicleStats>("VehicleStats");
    types.add<RankManager>("RankManager");
    types.add<BarrelRoller>("BarrelRoller");
    types.add<CameraAngleChanger>("CameraAngleChanger");
    types.add<EnforcedAntiRoll>("EnforcedAntiRoll");
    types.add<FixRotationTrigger>("FixRotationTrigger");
    types.add<GravityActivator>("GravityActivator");
    types.add<MechanicController>("MechanicController");
    types.add<MovingPlatform>("MovingPlatform");
    types.add<RollTrigger>("RollTrigger");
    types.add<VehicleValuesChanger>("VehicleValuesChanger");
}

}  // namespace sy
