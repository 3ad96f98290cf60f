/*
 * Scrolls by changing the anchoredPosition of the content. Drags arrive in pixels, become canvas
 * units, move the content and are clamped, after which listeners get the normalized position.
 * Everything is measured from scroll_origin_, the content's position recorded in start, which
 * stands for "scrolled to the beginning".
 */
#include "platform/ui/scroll_rect.hpp"

#include <algorithm>

#include "platform/scene/app.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {

void ScrollRect::describe(Describe<ScrollRect>& d) {
    d.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .op("set_normalized_position", &ScrollRect::set_normalized_position);
}

namespace {
// Without a viewport, the scroll rect's own rectangle is the window.
RectTransform* view_of(const ScrollRect& s, const Handle<RectTransform>& viewport) {
    if (RectTransform* v = viewport.get()) return v;
    return s.game_object().get_component<RectTransform>();
}
}  // namespace

void ScrollRect::on_begin_drag(const PointerEvent&) { dragging_ = true; }

void ScrollRect::on_drag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    float scale = 1.0f;
    if (Canvas* cv = c->canvas()) scale = cv->scale_factor();
    // Guards the division below. At a scale of 1.5, a drag of 30 pixels moves the content 20
    // units.
    if (scale <= 0) scale = 1.0f;
    move_by(e.delta / scale);
}

void ScrollRect::on_end_drag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::move_by(glm::vec2 d) {
    RectTransform* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += d.x;
    if (vertical) c->anchoredPosition.y += d.y;
    clamp_content();
    onValueChanged.invoke(normalized_position());
}

// The content may move so far that its edge meets the viewport's edge, and no further.
void ScrollRect::clamp_content() {
    RectTransform* c = content.get();
    RectTransform* v = view_of(*this, viewport);
    if (!c || !v) return;
    // The sizes below come from the last layout pass, so it runs first to take in content that has
    // just grown or shrunk.
    app().system<UiSystem>().layout();
    const glm::vec2 vs = v->size(), cs = c->size();
    // The content's start position (at start) is one end; dragging up raises y, dragging left lowers x.
    if (horizontal) {
        const float range = std::max(0.0f, cs.x - vs.x);
        c->anchoredPosition.x = std::clamp(c->anchoredPosition.x, scroll_origin_.x - range, scroll_origin_.x);
    }
    if (vertical) {
        // Content 800 high in a view of 300 can travel 500 units up from the origin. Content
        // smaller than the view has a range of 0 and is held at the origin.
        const float range = std::max(0.0f, cs.y - vs.y);
        c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, scroll_origin_.y, scroll_origin_.y + range);
    }
}

float ScrollRect::normalized_position() const {
    RectTransform* c = content.get();
    RectTransform* v = view_of(*this, viewport);
    if (!c || !v) return 0.0f;
    // When both axes scroll, the position reported and set is the vertical one.
    const int axis = vertical ? 1 : 0;
    const float range = std::max(0.0f, c->size()[axis] - v->size()[axis]);
    if (range <= 0) return 0.0f;
    // The signs differ because scrolling on raises y but lowers x; both give a positive offset.
    const float off = vertical ? c->anchoredPosition.y - scroll_origin_.y : scroll_origin_.x - c->anchoredPosition.x;
    return std::clamp(off / range, 0.0f, 1.0f);
}

void ScrollRect::set_normalized_position(float n) {
    RectTransform* c = content.get();
    RectTransform* v = view_of(*this, viewport);
    if (!c || !v) return;
    app().system<UiSystem>().layout();
    n = std::clamp(n, 0.0f, 1.0f);
    if (vertical) {
        const float range = std::max(0.0f, c->size().y - v->size().y);
        c->anchoredPosition.y = scroll_origin_.y + range * n;
    } else {
        const float range = std::max(0.0f, c->size().x - v->size().x);
        c->anchoredPosition.x = scroll_origin_.x - range * n;
    }
    // Listeners run even when the position has not changed.
    onValueChanged.invoke(normalized_position());
}

void ScrollRect::start() {
    // Moving the content before this point also moves the place that counts as the beginning.
    if (RectTransform* c = content.get()) scroll_origin_ = c->anchoredPosition;
}

}  // namespace sy
