#pragma once
// Where a UI element is on the screen, and moving it there through its own transform offset. Objects
// without a rectangle use their world position.
#include <glm/vec2.hpp>

namespace sy {

class GameObject;

// The centre of the element's rectangle in screen pixels (of the last layout).
glm::vec2 ui_screen_position(const GameObject& object);
// Moves the element so its centre lies at `screen` pixels.
void set_ui_screen_position(GameObject& object, glm::vec2 screen);

}  // namespace sy
