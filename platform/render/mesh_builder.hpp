#pragma once
// Procedural meshes for level geometry and props. Every shape is centred on its own origin unless said
// otherwise, has outward normals and texture coordinates in world units along its surface.
#include <memory>

#include "platform/render/mesh.hpp"

namespace sy::mesh_builder {

// A box of the given full size.
Mesh box(const glm::vec3& size);
// A flat plane in x-z facing +y, `subdivisions` quads along each side.
Mesh plane(float width, float depth, int subdivisions = 1);
// An upright cylinder (axis y) with caps; `segments` around.
Mesh cylinder(float radius, float height, int segments = 24);
// A UV sphere: `segments` around, `rings` from pole to pole.
Mesh sphere(float radius, int segments = 24, int rings = 12);
// An upright capsule: `height` is the full height including both half-spheres.
Mesh capsule(float radius, float height, int segments = 24, int rings = 12);
// A ramp: full width x, rising along +z from 0 at the back edge (z = -depth/2) to `size.y` at the front;
// its bottom lies at y = 0.
Mesh wedge(const glm::vec3& size);
// A vertical loop of track: a band `width` wide and `thickness` thick around a circle of `radius` in the
// y-z plane, its bottom at the origin, shifting sideways by `side_shift` over the turn so the exit passes
// beside the entry. The driving surface faces the circle's centre.
Mesh loop(float radius, float width, float thickness, float side_shift, int segments = 48);
// A flat curved road: a band `width` wide and `thickness` thick along an arc of `radius` turning by
// `angle_degrees` to the right (towards +x) from the origin heading +z; the top is at y = 0.
Mesh curved_road(float radius, float width, float thickness, float angle_degrees, int segments = 24);

}  // namespace sy::mesh_builder
