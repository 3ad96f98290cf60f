/*
 * Publishes SafeArea's settings by name through its type description.
 */
#include "platform/ui/safe_area.hpp"

namespace sy {

void SafeArea::describe(Describe<SafeArea>& d) {
    d.field("padding", &SafeArea::padding).field("shrinkToFit", &SafeArea::shrinkToFit).field("minSize", &SafeArea::minSize);
}

}  // namespace sy
