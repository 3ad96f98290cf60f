#pragma once
// Holds a UI element over a point of the world as the main camera sees it, and scales it with the world:
// `unitsPerWorldUnit` is how many canvas units one world unit measured when the element was laid out
// (the design screen), so a tutorial hand drawn over a gap stays over that gap, and as wide as it, when
// the camera shows more or less of the world on another screen shape.
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class WorldAnchor : public Behaviour {
public:
    glm::vec3 worldPoint{0.0f};
    float unitsPerWorldUnit = 0.0f;  // 0: keep the element's own scale

    static void describe(Describe<WorldAnchor>& d);
    void late_update() override;
};

}  // namespace sy
