#pragma once
// The root of a screen-space UI: its children are laid out inside the whole screen, scaled from a
// reference resolution. The reference is 1920x1080 on a landscape screen and 1080x1920 on a portrait one
// (the two numbers of `referenceResolution` are swapped to follow the screen), and the scale blends the
// width and the height ratios by `matchWidthOrHeight` (0 width, 1 height) on a logarithmic scale.
// Canvases draw in ascending `sortingOrder`, then in hierarchy order; later ones lie on top.
#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Canvas : public Behaviour {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // Whether touches on this canvas reach its elements at all.
    bool raycastEnabled = true;

    static void describe(Describe<Canvas>& d);
    void awake() override;
    void on_enable() override;
    void on_disable() override;

    // For a screen of this size (pixels): the reference in effect, the scale and the canvas size in units.
    glm::vec2 reference_for(glm::vec2 screen) const;
    float scale_for(glm::vec2 screen) const;
    glm::vec2 size_for(glm::vec2 screen) const { return screen / scale_for(screen); }

    // Of the last layout pass.
    float scale_factor() const { return scale_; }
    void set_scale_factor(float s) { scale_ = s; }

private:
    float scale_ = 1.0f;
};

}  // namespace sy
