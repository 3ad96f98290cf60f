#pragma once
// Holds the mesh its object's MeshRenderer draws. Meshes come from code or from a ProceduralMesh.
#include <memory>

#include "platform/render/mesh.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class MeshFilter : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
    static void describe(Describe<MeshFilter>&) {}
    void set_mesh(std::shared_ptr<Mesh> m);
};

}  // namespace sy
