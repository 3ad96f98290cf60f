#pragma once
// Turns the pointer into line points: starts a line when the finger goes down, adds points while it moves
// (never inside protected areas), and on release hands the line to physics and starts the car.
#include <memory>

#include <glm/vec2.hpp>

#include "platform/physics2d/layer_mask.hpp"
#include "platform/render/material.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Camera;
class CarController;
class Drawline_GamePlay;
class Line;
class GameObject;

class LinesDrawer : public Behaviour {
public:
    static void describe(Describe<LinesDrawer>& d);

    Handle<CarController> carController;
    Handle<CarController> externalCarController;
    Handle<Drawline_GamePlay> gamePlay;
    std::string lineTemplate = "DrawnLine";  // template in content/prefabs
    LayerMask cantDrawOverLayer;
    int cantDrawOverLayerIndex = 0;
    Gradient lineColor;
    float linePointsMinDistance = 0.1f;
    float lineWidth = 0.3f;
    Handle<Line> currentLine;
    Handle<Camera> cam;
    bool oneTimeDrawFlag = false;

    void start() override;
    void update() override;

    void BeginDraw();
    void Draw();
    void EndDraw();

    // The world point under a screen position (pixels from the bottom-left, +y up).
    glm::vec2 screen_to_world(glm::vec2 screen) const;

private:
    bool pointer_down_this_frame() const;
    bool pointer_up_this_frame() const;
    glm::vec2 pointer_position() const;
    bool pointer_over_ui() const;
};

}  // namespace sy
