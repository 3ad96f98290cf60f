#pragma once
// The saved vehicle list (SaveData.players) made from the vehicle catalog: one entry per player vehicle in
// catalog order, locked when it costs coins or needs a career level. Used when a screen must change a
// vehicle's lock before the garage has ever written the list.
namespace sy {

class App;

// Rebuilds SaveData.players from the catalog when it holds fewer entries than the catalog's player vehicles;
// true if it did (the caller saves).
bool ensure_saved_vehicles(App& app);

}  // namespace sy
