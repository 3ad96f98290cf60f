#pragma once
// The Parking Jam templates as the shipped ParkingJam scene holds them (content/prefabs/PJ_*.json): how many
// of each kind, each vehicle's collider footprint and each lot's walls, for tests and fuzz targets that read
// records without the scene. The generator reads the same from the templates themselves.
#include "parkingjam/level_data.hpp"

namespace sy::test {

inline LevelTemplateCounts shipped_templates() {
    LevelTemplateCounts c;
    c.vehicles = 11;
    c.hurdles = 5;
    c.characters = 2;
    c.patches = 3;
    c.vehicleSizes = {{2.0f, 4.3f}, {2.0f, 4.3f}, {2.0f, 4.3f}, {2.0f, 4.3f}, {2.0f, 4.3f}, {2.1f, 4.5f},
                      {2.1f, 4.5f}, {2.1f, 6.9f}, {2.1f, 6.9f}, {2.2f, 7.0f}, {2.0f, 4.3f}};
    c.lotHalfSizes = {{6.25f, 8.75f}, {7.5f, 11.25f}, {8.75f, 12.5f}};
    return c;
}

}  // namespace sy::test
