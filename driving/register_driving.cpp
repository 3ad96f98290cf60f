/*
 * Registers the driving behaviours with the scene's type registry, each under a text name, then
 * hands the same registry to register_driving_modes_types for the driving modes. One call to
 * register_driving_types therefore covers both lists.
 */
#include "driving/autopilot.hpp"
#include "driving/check_point.hpp"
#include "driving/cutscene_handler.hpp"
#include "driving/dialog_switch.hpp"
#include "driving/coin_collecter.hpp"
#include "driving/level_fail_trigger.hpp"
#include "driving/nitro_manager.hpp"
#include "driving/nitro_triggerer.hpp"
#include "driving/player_nitro.hpp"
#include "driving/pickup.hpp"
#include "driving/race_start_count_down.hpp"
#include "driving/target.hpp"
#include "driving/track_level.hpp"
#include "driving/vehicle_nitro.hpp"
#include "driving/vela_game_controller.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// Declared by hand here, so a change to the definition's signature must be repeated in this line
// or the program no longer links.
void register_driving_modes_types(TypeRegistry& types);

void register_driving_types(TypeRegistry& types) {
    types.add<Vela_GameController>("Vela_GameController");
    types.add<RaceStartCountDown>("RaceStartCountDown");
    types.add<TrackLevel>("TrackLevel");
    types.add<Target>("Target");
    types.add<LevelFailTrigger>("LevelFailTrigger");
    types.add<CheckPoint>("CheckPoint");
    types.add<Pickup>("Pickup");
    types.add<CoinCollecter>("CoinCollecter");
    types.add<NitroManager>("NitroManager");
    types.add<VehicleNitro>("VehicleNitro");
    types.add<PlayerNitro>("PlayerNitro");
    types.add<NitroTriggerer>("NitroTriggerer");
    types.add<Autopilot>("Autopilot");
    types.add<CutsceneHandler>("CutsceneHandler");
    types.add<DialogSwitch>("DialogSwitch");
    // Runs last and adds to the same registry, so callers need not know that the list is split in
    // two.
    register_driving_modes_types(types);
}

}  // namespace sy
