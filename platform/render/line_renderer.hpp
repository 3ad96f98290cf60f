#pragma once
// A polyline drawn as a flat strip: positions (world or local), a width from start to end and a colour
// gradient along its length. This holds what the renderer draws; the drawing itself lives in the renderer.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/gradient.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class LineRenderer : public Behaviour {
public:
    static void describe(Describe<LineRenderer>& d);

    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    ColorGradient colorGradient;
    bool useWorldSpace = false;
    int sortingOrder = 0;

    int position_count() const { return static_cast<int>(positions.size()); }
    void set_position_count(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    glm::vec3 get_position(int i) const { return positions.at(static_cast<size_t>(i)); }
    void set_position(int i, glm::vec3 p) { positions.at(static_cast<size_t>(i)) = p; }
    // Positions in world space, whatever `useWorldSpace` says.
    std::vector<glm::vec3> world_positions() const;
};

}  // namespace sy
