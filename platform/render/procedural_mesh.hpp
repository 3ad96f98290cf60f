#pragma once
// Builds its object's mesh from a shape and its dimensions (level geometry written in scene files).
// Puts the mesh into the object's MeshFilter, adding one if the object has none.
#include "platform/render/mesh.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

enum class MeshShape { Box, Plane, Cylinder, Sphere, Capsule, Wedge, Loop, CurvedRoad };
template <>
struct EnumTraits<MeshShape> {
    static constexpr std::array names{"Box", "Plane", "Cylinder", "Sphere", "Capsule", "Wedge", "Loop", "CurvedRoad"};
};

class ProceduralMesh : public Behaviour {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};     // Box, Wedge (width, height, depth); Plane (width, -, depth)
    float radius = 0.5f;      // Cylinder, Sphere, Capsule, Loop, CurvedRoad
    float height = 2.0f;      // Cylinder, Capsule
    float width = 4.0f;       // Loop, CurvedRoad
    float thickness = 0.3f;   // Loop, CurvedRoad
    float angle = 90.0f;      // CurvedRoad, degrees to the right
    float sideShift = 5.0f;   // Loop
    int segments = 24;
    int rings = 12;
    int subdivisions = 1;     // Plane

    static void describe(Describe<ProceduralMesh>& d);
    void awake() override;
    void Rebuild();
    Mesh build() const;
};

}  // namespace sy
