/*
 * Compares the saved list with the catalog by length alone; a shorter list is replaced whole,
 * including its locks.
 */
#include "menus/saved_vehicles.hpp"

#include "core/save_data.hpp"
#include "core/vehicle_catalog.hpp"

namespace sy {

bool ensure_saved_vehicles(App& app) {
    const VehicleCatalog& catalog = VehicleCatalog::shipped(app);
    auto& players = SaveData::Instance().players;
    if (static_cast<int>(players.size()) >= catalog.player_vehicle_count()) return false;
    players.clear();
    for (int i = 0; i < catalog.player_vehicle_count(); ++i) {
        const VehicleSpec& v = catalog.at(i);
        // Price 0 with unlockLevel 0 starts unlocked; a value above zero in either one locks the
        // vehicle.
        players.push_back({v.name, v.price > 0 || v.unlockLevel > 0});
    }
    return true;
}

}  // namespace sy
