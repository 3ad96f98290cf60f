/*
 * Turns the component's fields into a mesh through mesh_builder. build() makes the mesh without
 * touching the object, and Rebuild() hands it to the MeshFilter. Rebuild() runs on awake; fields
 * changed after that have no effect on the mesh until it is called again.
 */
#include "platform/render/procedural_mesh.hpp"

#include <algorithm>
#include <memory>

#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void ProceduralMesh::describe(Describe<ProceduralMesh>& d) {
    d.field("shape", &ProceduralMesh::shape)
        .field("size", &ProceduralMesh::size)
        .field("radius", &ProceduralMesh::radius)
        .field("height", &ProceduralMesh::height)
        .field("width", &ProceduralMesh::width)
        .field("thickness", &ProceduralMesh::thickness)
        .field("angle", &ProceduralMesh::angle)
        .field("sideShift", &ProceduralMesh::sideShift)
        .field("segments", &ProceduralMesh::segments)
        .field("rings", &ProceduralMesh::rings)
        .field("subdivisions", &ProceduralMesh::subdivisions)
        .op("Rebuild", &ProceduralMesh::Rebuild);
}

void ProceduralMesh::awake() { Rebuild(); }

Mesh ProceduralMesh::build() const {
    namespace mb = mesh_builder;
    // Keep counts sane whatever a scene file says: a typo must not build a million triangles.
    const int seg = std::clamp(segments, 3, 256);
    // A sphere or capsule with rings set to 0 is built with 2, and one with 1000 is built with
    // 128.
    const int rng = std::clamp(rings, 2, 128);
    switch (shape) {
        case MeshShape::Box: return mb::box(size);
        case MeshShape::Plane: return mb::plane(size.x, size.z, std::clamp(subdivisions, 1, 256));
        case MeshShape::Cylinder: return mb::cylinder(radius, height, seg);
        case MeshShape::Sphere: return mb::sphere(radius, seg, rng);
        case MeshShape::Capsule: return mb::capsule(radius, height, seg, rng);
        case MeshShape::Wedge: return mb::wedge(size);
        // A loop needs a higher minimum than the other round shapes: segments = 5 gives a cylinder
        // 5 sides but a loop 8.
        case MeshShape::Loop: return mb::loop(radius, width, thickness, sideShift, std::max(seg, 8));
        case MeshShape::CurvedRoad: return mb::curved_road(radius, width, thickness, angle, seg);
    }
    // Reached only if `shape` holds a value outside the enum.
    return mb::box(size);
}

void ProceduralMesh::Rebuild() {
    auto* filter = game_object().get_component<MeshFilter>();
    if (!filter) filter = game_object().add_component<MeshFilter>();
    // Going through set_mesh() instead of assigning the field gets static batches rebuilt. A fresh
    // Mesh is made each time, so other holders of the old one keep it unchanged.
    filter->set_mesh(std::make_shared<Mesh>(build()));
}

}  // namespace sy
