/*
 * Animates the colour, alpha, fill and text of UI elements by handing the app's Tweens system a
 * setter and an end value, plus, for all but text, a getter for the current value. Getters and
 * setters reach the element through a captured handle that is checked at every call, and the
 * element's game object handle goes to the engine with them.
 */
#include "platform/ui/ui_tweens.hpp"

#include <algorithm>

#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// The setters hold a handle, so a tween that outlives its element never writes to freed memory.
template <class T>
Handle<T> handle_of(T& b) {
    return Handle<T>(&b);
}
}  // namespace

Tween tween_fade(Graphic& graphic, float to, float duration) {
    auto h = handle_of(graphic);
    return graphic.app().system<Tweens>().to<float>(
        graphic.game_object().handle(), [h] {
            const Graphic* g = h.get();
            // The fallback is returned only once the element is gone, and the setter then writes
            // nothing, so it never shows.
            return g ? g->color.a : 0.0f;
        },
        [h](const float& a) {
            // Writes alpha alone, so red, green and blue can change during a fade; a tween_color
            // on the same graphic writes alpha too and would compete with it.
            if (Graphic* g = h.get()) g->color.a = a;
        },
        to, duration);
}

Tween tween_color(Graphic& graphic, const Color& to, float duration) {
    auto h = handle_of(graphic);
    return graphic.app().system<Tweens>().to<Color>(
        graphic.game_object().handle(), [h] {
            const Graphic* g = h.get();
            return g ? g->color : Color::white();
        },
        [h](const Color& c) {
            if (Graphic* g = h.get()) g->color = c;
        },
        to, duration);
}

Tween tween_fill(Image& image, float to, float duration) {
    auto h = handle_of(image);
    return image.app().system<Tweens>().to<float>(
        image.game_object().handle(), [h] {
            const Image* i = h.get();
            return i ? i->fillAmount : 0.0f;
        },
        [h](const float& f) {
            // Clamped on each write as well as at the end value, because an easing that overshoots
            // can pass 1.05 on the way to 1.
            if (Image* i = h.get()) i->fillAmount = std::clamp(f, 0.0f, 1.0f);
        },
        std::clamp(to, 0.0f, 1.0f), duration);
}

Tween tween_group_alpha(CanvasGroup& group, float to, float duration) {
    auto h = handle_of(group);
    return group.app().system<Tweens>().to<float>(
        group.game_object().handle(), [h] {
            const CanvasGroup* g = h.get();
            return g ? g->alpha : 0.0f;
        },
        [h](const float& a) {
            if (CanvasGroup* g = h.get()) g->alpha = a;
        },
        to, duration);
}

Tween tween_text(Text& text, const std::string& full_text, float duration) {
    auto h = handle_of(text);
    return text.app().system<Tweens>().type_text(
        [h](const std::string& s) {
            if (Text* t = h.get()) t->text = s;
        },
        full_text, duration, text.game_object().handle(), text.richText);
}

}  // namespace sy
