/*
 * Makes the Parking Jam behaviours known to the type registry, pairing each class with a string
 * name equal to its class name. The single function holds no state and only fills the registry
 * passed in by the caller.
 */
#include "parkingjam/character_info.hpp"
#include "parkingjam/generate_level.hpp"
#include "parkingjam/hurdle.hpp"
#include "parkingjam/hurdle_info.hpp"
#include "parkingjam/man_hole_handler.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "parkingjam/powerups_panel_mgr.hpp"
#include "parkingjam/revive_controller.hpp"
#include "parkingjam/snapshot_camera.hpp"
#include "parkingjam/stay_script.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "parkingjam/tutorial.hpp"
#include "parkingjam/waypoints.hpp"
#include "parkingjam/waypoints1.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

// A new behaviour needs both its header above and an add line here. Renaming a class leaves its
// string unchanged, so anything that refers to the type by that string keeps its key.
void register_parkingjam_types(TypeRegistry& types) {
    types.add<SwipeManager>("SwipeManager");
    types.add<GenerateLevel>("GenerateLevel");
    types.add<ParkingJamLevel>("ParkingJamLevel");
    types.add<Tutorial>("Tutorial");
    types.add<MovementScript>("MovementScript");
    types.add<StayScript>("StayScript");
    types.add<Hurdle>("Hurdle");
    types.add<HurdleInfo>("HurdleInfo");
    types.add<CharacterInfo>("CharacterInfo");
    types.add<Waypoints>("Waypoints");
    types.add<Waypoints1>("Waypoints1");
    types.add<ManHoleHandler>("ManHoleHandler");
    types.add<SnapshotCamera>("SnapshotCamera");
    types.add<ReviveController>("ReviveController");
    types.add<PowerupsPanelMgr>("PowerupsPanelMgr");
}

}  // namespace sy
