#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle the way common engines do:
// anchors (fractions of the parent's rectangle), a pivot (fraction of the element's own rectangle), the
// pivot's offset from the anchors and the size added to the anchors' span. Units are canvas units (the
// reference resolution of the canvas); the UI system turns them into screen pixels.
//
// The object's own transform is applied on top of the layout: local_position moves the element (canvas
// units), local_scale and the rotation about z act around the pivot, and both pass on to children. That
// is what the animator clips drive.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Canvas;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Behaviour {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void describe(Describe<RectTransform>& d);

    // Fills the parent completely (anchors 0..1, no offsets).
    void stretch();
    // Sets the size along the anchors' span, keeping the anchors.
    void set_size(glm::vec2 size);

    // Results of the last layout pass (UiSystem::layout, run before hit testing and drawing).
    glm::vec2 size() const { return size_; }          // canvas units
    const glm::mat3& to_screen() const { return to_screen_; }  // own rectangle (0..w, 0..h) → pixels
    std::array<glm::vec2, 4> screen_corners() const;  // bottom-left, bottom-right, top-right, top-left
    UiRect screen_rect() const;                       // bounding box of the corners, in pixels
    bool contains_screen_point(glm::vec2 p) const;
    glm::vec2 screen_to_local(glm::vec2 p) const;     // pixels → own rectangle coordinates
    float alpha() const { return alpha_; }            // product of the canvas groups above and animated fades
    Canvas* canvas() const { return canvas_; }

    // A fade that multiplies into this element and its children (animator blink).
    float animated_alpha = 1.0f;

    // Internal: set by the layout pass.
    void set_layout(glm::vec2 size, const glm::mat3& to_screen, float alpha, Canvas* canvas);

private:
    glm::vec2 size_{0.0f};
    glm::mat3 to_screen_{1.0f};
    float alpha_ = 1.0f;
    Canvas* canvas_ = nullptr;
};

}  // namespace sy
