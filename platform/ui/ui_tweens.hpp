#pragma once
// Tweens of UI elements, thin wrappers over the tween engine (app.system<sy::Tweens>()): each stops
// silently once its element's object is gone, and returns the tween handle for easing, delays and
// completion callbacks.
//
//   sy::tween_fade(label, 1.0f, 0.3f).on_complete([this] { hold(); });
#include <string>

#include "platform/scene/value.hpp"
#include "platform/tween/tween.hpp"

namespace sy {

class CanvasGroup;
class Graphic;
class Image;
class Text;

// The graphic's colour alpha to `to`.
Tween tween_fade(Graphic& graphic, float to, float duration);
// The whole colour, alpha included.
Tween tween_color(Graphic& graphic, const Color& to, float duration);
// An image's fill amount to `to` (0..1).
Tween tween_fill(Image& image, float to, float duration);
// A canvas group's alpha: fades a whole panel.
Tween tween_group_alpha(CanvasGroup& group, float to, float duration);
// Types `text` into the element over `duration`; markup tags appear whole when the text is rich.
Tween tween_text(Text& text, const std::string& full_text, float duration);

}  // namespace sy
