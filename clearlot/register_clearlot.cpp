/*
 * Enters the Clear Lot types in the type registry, each under a string equal to its class name.
 * The strings are separate from the C++ names, so renaming a class does not rename its entry.
 */
#include "clearlot/cars_left_text.hpp"
#include "clearlot/clear_lot_level.hpp"
#include "clearlot/hold_area.hpp"
#include "clearlot/lot_ground.hpp"
#include "clearlot/lot_manager.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "clearlot/vehicle.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_clearlot_types(TypeRegistry& types) {
    types.add<LotManager>("LotManager");
    types.add<ClearLotLevel>("ClearLotLevel");
    types.add<LotVehicle>("LotVehicle");
    types.add<Vehicle>("Vehicle");
    types.add<HoldArea>("HoldArea");
    types.add<CarsLeftText>("CarsLeftText");
    types.add<LotGround>("LotGround");
}

}  // namespace sy
