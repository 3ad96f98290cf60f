/*
 * Ties the driving behaviours to text names in a TypeRegistry, each class under a string spelled
 * like the class itself. register_driving_types is the entry point: it adds its own classes first,
 * then hands the same registry to register_driving_modes_types and register_track_editor_types, so
 * one call covers all three sets. The registry is the only state touched, and it is passed by
 * reference, so the caller keeps ownership.
 */
#include "driving/car/car_rumble.hpp"
#include "driving/replay/ghost_car.hpp"
#include "driving/replay/replay_viewer.hpp"
#include "driving/replay/run_recorder.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/novice_bot.hpp"
#include "driving/level/check_point.hpp"
#include "driving/track/tutorial_hint.hpp"
#include "driving/track/cornering_assist.hpp"
#include "driving/level/cutscene_handler.hpp"
#include "driving/hud/dialog_switch.hpp"
#include "driving/track/coin_collecter.hpp"
#include "driving/level/level_area.hpp"
#include "driving/level/level_fail_trigger.hpp"
#include "driving/car/nitro_manager.hpp"
#include "driving/stunts/nitro_triggerer.hpp"
#include "driving/car/player_nitro.hpp"
#include "driving/track/pickup.hpp"
#include "driving/level/race_start_count_down.hpp"
#include "driving/level/target.hpp"
#include "driving/track/track_level.hpp"
#include "driving/car/vehicle_nitro.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// Declared by hand here, so a definition elsewhere must stay in namespace sy with exactly this
// signature; a mismatch shows up at link time, not when compiling this file.
void register_driving_modes_types(TypeRegistry& types);
void register_track_editor_types(TypeRegistry& types);

void register_driving_types(TypeRegistry& types) {
    // The string is not derived from the class, so renaming the class leaves the registered name
    // as it was and the compiler does not notice the difference.
    types.add<Vela_GameController>("Vela_GameController");
    types.add<CarRumble>("CarRumble");
    types.add<RaceStartCountDown>("RaceStartCountDown");
    types.add<TrackLevel>("TrackLevel");
    types.add<Target>("Target");
    types.add<LevelFailTrigger>("LevelFailTrigger");
    types.add<LevelArea>("LevelArea");
    types.add<CheckPoint>("CheckPoint");
    types.add<TutorialHint>("TutorialHint");
    types.add<CorneringAssist>("CorneringAssist");
    types.add<Pickup>("Pickup");
    types.add<CoinCollecter>("CoinCollecter");
    types.add<NitroManager>("NitroManager");
    types.add<VehicleNitro>("VehicleNitro");
    types.add<PlayerNitro>("PlayerNitro");
    types.add<NitroTriggerer>("NitroTriggerer");
    types.add<Autopilot>("Autopilot");
    types.add<NoviceBot>("NoviceBot");
    types.add<RunRecorder>("RunRecorder");
    // GhostCar::Race adds this component by its class and then fills in the recorded run itself;
    // describe() lists no fields for it.
    types.add<GhostCar>("GhostCar");
    types.add<ReplayViewer>("ReplayViewer");
    types.add<CutsceneHandler>("CutsceneHandler");
    types.add<DialogSwitch>("DialogSwitch");
    register_driving_modes_types(types);
    register_track_editor_types(types);
}

}  // namespace sy
