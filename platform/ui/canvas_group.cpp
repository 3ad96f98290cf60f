/*
 * Registers the group's four settings by name with the describer and adds no behaviour of its own.
 */
#include "platform/ui/canvas_group.hpp"

namespace sy {

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace sy
