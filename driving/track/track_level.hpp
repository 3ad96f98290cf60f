#pragma once
// A level built from a piece list when its object is first switched on: road and loop meshes with Bullet
// triangle-mesh colliders, pillars, the finish gate with its Target trigger, fail zones (the sea under the
// whole level and the void under every gap), checkpoints, coins, stars, nitro pickups and boost pads.
//
// Scene file:  {"name": "Level 3", "active": false, "components": [{"type": "TrackLevel",
//               "file": "levels/megaramp/level_03.json"}], "children": [{"name": "SpawnPoint"}, {"name": "Finish"}]}
// The children "SpawnPoint" and "Finish" are made when missing; scene references to them stay valid.
// Children made here: "Road", "Loops" (tag "TrackGravity"), "Dressing", "Sea", "FailZones/...",
// "Items/Coin N|Star N|Nitro N|Boost N|Checkpoint N", "Finish/CarPos", "Finish/AniCam", "Finish/Dancer",
// "Finish/Confetti", and for the stunt fields "Stunts/Hint N|Roll N|SlowMotion N|FixRotation N|Grip N|Falling N
// (its crates below it)|Platform N (its "Catch" below it)|Wake N|Hammer N.K" (tagged "Mechanic").
//
// A level with "assist" gets a CorneringAssist on its object (cornering_assist.hpp).
// For the modes and tools built on it: build() is the TrackBuild (the driving line for computer drivers and
// the bot, item places, bounds); fill_level_data() writes the level's spawn point, its finish objective and
// its reward into the controller's Level_Data entry. A file that fails to load logs one error (file, piece,
// field) and leaves the level empty.
#include <string>

#include "driving/track/track_builder.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

struct Level_Data;

class TrackLevel : public Behaviour {
public:
    std::string file;  // below content/
    static void describe(Describe<TrackLevel>& d) { d.field("file", &TrackLevel::file); }

    void awake() override;
    // Shows a track built elsewhere (the track editor's) instead of reading `file`: call it while the object
    // is still switched off, once.
    void use_build(TrackBuild build);
    bool built() const { return built_; }
    // The scene's built level, kept in `cache` once found: it stays for the scene's life, so the search over
    // the scene runs only until there is one.
    static TrackLevel* find_built(App& app, Handle<TrackLevel>& cache);
    const TrackBuild& build() const { return build_; }
    const std::string& error() const { return error_; }
    void fill_level_data(Level_Data& entry) const;

private:
    void make_objects();
    void use_environment();
    void make_stunts();
    TrackBuild build_;
    std::string error_;
    bool built_ = false;
};

}  // namespace sy
