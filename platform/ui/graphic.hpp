#pragma once
// The base of what a canvas draws (images, texts): a colour, whether it takes pointer events, and the
// tint a selectable (button, toggle) lays over it. The drawn colour is color × tint, with the alpha of
// the canvas groups above multiplied in.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class UiDrawList;
class UiSystem;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    static void describe(Describe<Graphic>& d);
    void awake() override;

    // Graphic alpha helpers for fades and tweens.
    void set_alpha(float a) { color.a = a; }
    float get_alpha() const { return color.a; }

    // Set by a selectable for its transition; not part of the scene data.
    Color tint = Color::white();

    // The element's rectangle; nullptr when the object has none (then the graphic is not drawn).
    RectTransform* rect_transform() const;
    Color drawn_color(float inherited_alpha) const;

    // Appends this graphic's quads. Called by the UI system once the layout is done.
    virtual void populate(UiDrawList& list, UiSystem& ui, const RectTransform& rt, float alpha) = 0;
};

}  // namespace sy
