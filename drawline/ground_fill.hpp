#pragma once
// The solid look of a side-view shape: fills the area between an outline running left to right and a
// flat bottom, shaded from `topColor` at the outline's highest point to `bottomColor` at the bottom.
// Ground, rocks, spikes, hills, clouds and the sky of the Draw Line levels are drawn with it. Builds its
// object's mesh (in the object's space, z = 0) when it wakes; the MeshRenderer beside it draws it.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/mesh.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class GroundFill : public Behaviour {
public:
    std::vector<glm::vec2> outline;  // left to right
    float bottom = -10.0f;
    Color topColor = Color::white();
    Color bottomColor = Color::white();

    static void describe(Describe<GroundFill>& d);
    void awake() override;
    Mesh build() const;
};

}  // namespace sy
