/*
 * Destroys the Image components found on its object and below at each enabling; the objects
 * themselves stay.
 */
#include "driving/hud/destroy_child.hpp"

#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"

namespace sy {

void DestroyChild::on_enable() {
    for (Image* img : game_object().get_components_in_children<Image>(true)) app().destroy(img);
}

}  // namespace sy
