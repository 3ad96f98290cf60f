#pragma once
// A value between `minValue` and `maxValue` (whole numbers optionally) set by dragging along the
// slider; `fillRect` grows with the value and `handleRect` follows it. Every change runs
// `onValueChanged` with the new value.
#include "platform/scene/event_list.hpp"
#include "platform/ui/selectable.hpp"

namespace sy {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumTraits<SliderDirection> {
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    EventListOf<float> onValueChanged;

    static void describe(Describe<Slider>& d);
    void awake() override;
    void late_update() override;

    // Clamps (and rounds with whole numbers); runs onValueChanged when the value changes.
    void set_value(float v);
    void set_value_without_notify(float v);
    float get_value() const { return value; }
    float normalized_value() const;
    void set_normalized_value(float n);

    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;

private:
    float clamp_value(float v) const;
    void set_from_pointer(glm::vec2 screen);
    void update_visuals();
};

}  // namespace sy
