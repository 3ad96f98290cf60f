#pragma once
// A line through a list of points, drawn as a band facing the camera, its width going from
// `startWidth` to `endWidth` and its colour along `colorGradient`. Points are world positions when
// `useWorldSpace`, else positions in its object's space. Works with perspective and orthographic cameras.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/material.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class LineRenderer : public Behaviour {
public:
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient = Gradient::solid(Color::white());
    bool useWorldSpace = true;
    bool loop = false;
    int sortingOrder = 0;  // lines with a higher order draw over lower ones

    static void describe(Describe<LineRenderer>& d);
    void on_enable() override;
    void on_disable() override;

    int position_count() const { return static_cast<int>(positions.size()); }
    void set_position_count(int n);
    void set_position(int index, const glm::vec3& p);
    glm::vec3 get_position(int index) const;
    void set_positions(std::vector<glm::vec3> points) { positions = std::move(points); }
    void set_width(float w) { startWidth = endWidth = w; }
    void set_color_gradient(const Gradient& g) { colorGradient = g; }
    // The points in world space.
    std::vector<glm::vec3> world_positions() const;
};

}  // namespace sy
