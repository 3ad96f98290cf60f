#pragma once
// The free-roam map builder: turns a compact description (content/levels/free/*.json) into an open stunt
// park — a raised ground slab with kerbed edges and cliffs, ramps, kickers, table-tops, quarter-pipes,
// loops, coins, nitro cans and boost pads — as merged render meshes and collider data. Pure data, like the
// track builder: FreeRoamLevel (free_roam_level.hpp) turns a FreeMapBuild into scene objects.
//
// A map file (metres and degrees; "at" is [x, z] on the ground, "heading" 0 drives towards +z, 90 towards +x):
//   {"name": "Stunt Park", "size": 300, "height": 6, "instruction": "Free ride!",
//    "spawn": {"at": [0, -100], "heading": 0},
//    "elements": [ {"type": "kicker", "at": [0, -60], "heading": 0, "length": 8, "height": 2.2}, ... ]}
//
// Element types and their fields (besides "type", "at" and "heading", which every element has):
//   kicker       width (default 8), length, height: a straight launch ramp with a sheer back
//   tabletop     width (default 10), up, top, down, height: a climb, a flat top and a landing slope
//   quarterpipe  width (default 16), radius, angle (default 75), deck (default 3): a curved wall to ride up
//   loop         radius, width (default 8), shift (default width + 2): a vertical loop standing on the ground;
//                its surface is tagged "TrackGravity"; the exit lies `shift` to the right of the entry
//   coins        count, spacing (default 4), height (default 1.2): a row of coin items along the heading
//   nitro        a nitro can
//   boost        a boost pad pushing along the heading
// The ground ends at the map's edge; a fail zone below its top catches a car that drives off it.
// Unknown types or fields, a missing spawn, a bad number, an element off the ground or more than 400
// elements fail the whole load with one message naming the file, the element index and the field.
#include <string>
#include <vector>

#include "driving/track/track_builder.hpp"
#include "platform/render/mesh.hpp"

namespace sy {

// Where one element stands, for tools and tests.
struct FreeMapElement {
    std::string type;
    TrackPose pose;     // on the ground, facing the element's heading
    float length = 0;   // along the heading
    float height = 0;   // highest point above the ground
};

struct FreeMapBuild {
    std::string file;
    std::string name;
    std::string instruction;  // the HUD line
    float size = 300.0f;      // the ground is size x size, centred on the origin
    float height = 6.0f;      // the ground's top above the surroundings

    Mesh ground;  // the slab's top (tiles and kerbs) and its cliffs, vertex-coloured
    Mesh stunts;  // ramps, kickers, table-tops and quarter-pipes, vertex-coloured
    Mesh loops;
    TrackCollider stunt_collider;
    TrackCollider loop_collider;

    TrackPose spawn;  // the car's origin, about a metre above the ground
    TrackBox fail_zone;
    std::vector<TrackItem> items;  // coins, nitro cans, boost pads
    std::vector<FreeMapElement> elements;

    int triangle_count() const { return ground.triangle_count() + stunts.triangle_count() + loops.triangle_count(); }
};

bool build_free_map_file(const std::string& path, FreeMapBuild& out, std::string& error);
bool build_free_map_text(const std::string& text, const std::string& file_label, FreeMapBuild& out, std::string& error);

}  // namespace sy
