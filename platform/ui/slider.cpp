/*
 * Keeps a number in a range and shows it through the anchors of a fill and a handle. A pointer
 * position becomes a fraction of the track, then a value, and set_value clamps it, moves the
 * visuals and tells the listeners. The visuals are also refreshed in late_update, straight from
 * the value field.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.hpp"

namespace sy {

void Slider::describe(Describe<Slider>& d) {
    d.inherit<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("set_value", &Slider::set_value);
}

void Slider::awake() {
    Selectable::awake();
    // The starting value is brought into range without running onValueChanged.
    value = clamp_value(value);
    update_visuals();
}

float Slider::clamp_value(float v) const {
    // The limits may be given in either order; std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged, and infinities are treated the same way here, so
    // both end at the lower limit.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set_value(float v) {
    v = clamp_value(v);
    // Compared after clamping, so dragging on past the end of the track does not notify again.
    if (v == value) return;
    value = v;
    update_visuals();
    onValueChanged.invoke(value);
}

void Slider::set_value_without_notify(float v) {
    value = clamp_value(v);
    update_visuals();
}

float Slider::normalized_value() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// From 10 to 20, a fraction of 0.25 gives 12.5, which set_value makes 13 with whole numbers.
void Slider::set_normalized_value(float n) { set_value(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::late_update() {
    Selectable::late_update();
    // A value set straight into the field (scene code, tweens) still shows.
    update_visuals();
}

void Slider::update_visuals() {
    const float n = normalized_value();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        // Only the anchors along the slider's axis change; those across it keep their layout.
        glm::vec2 lo = f->anchorMin, hi = f->anchorMax;
        if (reverse) {
            // Reversed sliders fill from the far end: at 0.3 the fill spans 0.7 to 1.
            lo[axis] = 1.0f - n;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = n;
        }
        f->anchorMin = lo;
        f->anchorMax = hi;
    }
    if (RectTransform* h = handleRect.get()) {
        glm::vec2 lo = h->anchorMin, hi = h->anchorMax;
        // Both anchors meet at one point, so the handle keeps its own size along the axis.
        lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
        h->anchorMin = lo;
        h->anchorMax = hi;
    }
}

void Slider::set_from_pointer(glm::vec2 screen) {
    // Along the fill's parent when there is one (the track), else along the slider itself.
    const RectTransform* track = nullptr;
    // The fill itself changes size with the value, so its parent is the steady length to measure
    // against.
    if (RectTransform* f = fillRect.get())
        if (GameObject* p = f->game_object().parent()) track = p->get_component<RectTransform>();
    if (!track) track = game_object().get_component<RectTransform>();
    if (!track) return;
    const glm::vec2 local = track->screen_to_local(screen);
    const glm::vec2 size = track->size();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float len = vertical ? size.y : size.x;
    // A track without length, such as one not laid out yet, leaves the value alone.
    if (len <= 0) return;
    float n = (vertical ? local.y : local.x) / len;
    if (reverse) n = 1.0f - n;
    // A pointer beyond either end is clamped there, so a drag may leave the track.
    set_normalized_value(n);
}

void Slider::on_pointer_down(const PointerEvent& e) {
    // Checked before the base class counts the press, so a disabled slider neither looks pressed
    // nor jumps to the pointer.
    if (!is_interactable()) return;
    Selectable::on_pointer_down(e);
    set_from_pointer(e.position);
}

void Slider::on_drag(const PointerEvent& e) {
    if (!is_interactable()) return;
    set_from_pointer(e.position);
}

}  // namespace sy
