#pragma once
// The free-roam map, built from its description when its object is first switched on: the ground slab
// (one box collider), the stunt pieces and the loops (triangle-mesh colliders, the loops tagged
// "TrackGravity"), the fail zone that catches a car driving off the edge, and the coins, nitro cans and
// boost pads. There is no finish: free roam cannot be won or lost.
//
// Scene file:  {"name": "Level 1", "active": false, "components": [{"type": "FreeRoamLevel",
//               "file": "levels/free/stunt_park.json"}], "children": [{"name": "SpawnPoint"}]}
// Children made here: "Ground", "Stunts", "Loops" (tag "TrackGravity"), "FailZones/Edge",
// "Items/Coin N|Nitro N|Boost N", and "SpawnPoint" when missing.
//
// fill_level_data() writes the spawn point and the HUD instruction (an objective without a finish point)
// into the controller's Level_Data entry; it grants nothing. A file that fails to load logs one error
// (file, element, field) and leaves the map empty.
#include <string>

#include "driving/free_roam/free_map.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

struct Level_Data;

class FreeRoamLevel : public Behaviour {
public:
    std::string file;  // below content/
    static void describe(Describe<FreeRoamLevel>& d) { d.field("file", &FreeRoamLevel::file); }

    void awake() override;
    bool built() const { return built_; }
    const FreeMapBuild& build() const { return build_; }
    void fill_level_data(Level_Data& entry) const;

private:
    void make_objects();
    FreeMapBuild build_;
    bool built_ = false;
};

}  // namespace sy
