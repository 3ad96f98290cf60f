/*
 * Ties the UI component classes to the names by which scene data asks for them, as in "type":
 * "RawImage". One call on a registry adds them all, and the registry is the only thing it changes.
 */
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"
#include "platform/ui/world_anchor.hpp"

namespace sy {

// A new UI component needs a line here before its name can be found in the registry. Changing a
// string breaks scenes that use the old name, even when the class stays the same.
void register_ui_types(TypeRegistry& types) {
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<Image>("Image");
    types.add<RawImage>("RawImage");
    types.add<Text>("Text");
    types.add<Button>("Button");
    types.add<Toggle>("Toggle");
    types.add<ToggleGroup>("ToggleGroup");
    types.add<Slider>("Slider");
    types.add<InputField>("InputField");
    types.add<ScrollRect>("ScrollRect");
    types.add<GridLayoutGroup>("GridLayoutGroup");
    types.add<SafeArea>("SafeArea");
    types.add<WorldAnchor>("WorldAnchor");
    types.add<Animator>("Animator");
}

}  // namespace sy
