#pragma once
// Keeps a world rectangle whole in view of the orthographic camera on the same object, at any screen
// shape: the camera centres on the rectangle and takes the smallest size that shows all of it, so a
// taller screen sees more above and below and a wider one more to the sides — never less of the
// rectangle. Follows window resizes and orientation changes every frame.
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Camera;

class OrthographicFit : public Behaviour {
public:
    glm::vec2 center{0.0f, 0.0f};  // world units
    glm::vec2 size{16.0f, 9.0f};   // world units; the part that must always show

    static void describe(Describe<OrthographicFit>& d);
    void awake() override;
    void late_update() override;
    // Sets the camera for its aspect now.
    void fit();
    // The half height that shows a `size` rectangle whole at `aspect` (width / height).
    static float half_height_for(glm::vec2 size, float aspect);
};

}  // namespace sy
