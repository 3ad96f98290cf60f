#pragma once
// Pointer events the UI event system hands to elements. An element takes an event by implementing the
// handler; the event goes to the topmost raycast target under the pointer, or to the nearest parent
// that takes it. Clicks use sy::PointerClickHandler (platform/input/input.hpp), which the scripted
// "click" of an input timeline calls too.
#include <glm/vec2.hpp>

#include "platform/input/input.hpp"

namespace sy {

struct PointerEvent {
    int pointer_id = 0;            // the finger; the mouse is finger 0
    glm::vec2 position{0.0f};      // pixels from the bottom-left corner, +y up
    glm::vec2 delta{0.0f};         // movement since the last event of this pointer
    glm::vec2 press_position{0.0f};
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // Sent to the element that took the press, wherever the pointer is released.
    virtual void on_pointer_up(const PointerEvent& e) = 0;
};

class PointerEnterExitHandler {
public:
    virtual ~PointerEnterExitHandler() = default;
    virtual void on_pointer_enter(const PointerEvent& e) = 0;
    virtual void on_pointer_exit(const PointerEvent& e) = 0;
};

// Dragging starts once the pointer has moved more than the drag threshold from where it was pressed.
// If the element that takes the drag is not the one that took the press, the press is given up: it gets
// its pointer-up at once and no click follows (a button inside a scrolling list).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent& e) = 0;
    virtual void on_end_drag(const PointerEvent&) {}
};

}  // namespace sy
