#pragma once
// A scrolling view: dragging moves `content` inside `viewport` (the scroll rect's own rectangle when not
// set), horizontally and/or vertically, kept within the content's bounds. Touches that start on a
// button inside it and then drag scroll the list instead of clicking the button.
#include <glm/vec2.hpp>

#include "platform/scene/event_list.hpp"
#include "platform/ui/ui_events.hpp"

namespace sy {

class RectTransform;

class ScrollRect : public Behaviour, public DragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Scroll rate of the mouse wheel, canvas units per notch.
    float scrollSensitivity = 40.0f;
    EventListOf<float> onValueChanged;  // the normalized position along the scrolling axis

    static void describe(Describe<ScrollRect>& d);
    void start() override;

    void on_begin_drag(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_end_drag(const PointerEvent& e) override;

    // 0 at the start (left / top), 1 at the end (right / bottom).
    float normalized_position() const;
    void set_normalized_position(float n);
    bool dragging() const { return dragging_; }

private:
    void move_by(glm::vec2 delta_units);
    void clamp_content();
    bool dragging_ = false;
    glm::vec2 scroll_origin_{0.0f};  // the content's position at start: scrolled to the beginning
};

}  // namespace sy
