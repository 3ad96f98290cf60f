/*
 * Answers geometry questions about a UI element from the outcome of its last layout pass.
 * set_layout stores the size, the matrix to pixels, the alpha and the canvas, and the corner,
 * bounding box and hit tests read them, so they are as current as that pass. stretch and set_size
 * change layout inputs, which show once layout has run again.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

#include <glm/mat3x3.hpp>

namespace sy {

void RectTransform::describe(Describe<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::set_size(glm::vec2 size) {
    // The anchors' span is only known against the parent; the last layout tells it.
    const glm::vec2 span = size_ - sizeDelta;
    // Laid out 300 wide with a sizeDelta of 100, the span is 200, so asking for 250 stores 50.
    sizeDelta = size - span;
}

void RectTransform::set_layout(glm::vec2 size, const glm::mat3& to_screen, float alpha, Canvas* canvas) {
    size_ = size;
    to_screen_ = to_screen;
    alpha_ = alpha;
    canvas_ = canvas;
}

namespace {
glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
}  // namespace

std::array<glm::vec2, 4> RectTransform::screen_corners() const {
    return {apply(to_screen_, {0, 0}), apply(to_screen_, {size_.x, 0}), apply(to_screen_, size_),
            apply(to_screen_, {0, size_.y})};
}

UiRect RectTransform::screen_rect() const {
    const auto c = screen_corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::screen_to_local(glm::vec2 p) const {
    const float det = glm::determinant(to_screen_);
    // A matrix flattened by a zero scale has no inverse; this far negative point makes
    // contains_screen_point answer false.
    if (det == 0.0f) return {-1e9f, -1e9f};
    return apply(glm::inverse(to_screen_), p);
}

bool RectTransform::contains_screen_point(glm::vec2 p) const {
    const glm::vec2 l = screen_to_local(p);
    return l.x >= 0 && l.y >= 0 && l.x <= size_.x && l.y <= size_.y;
}

}  // namespace sy
