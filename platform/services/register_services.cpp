/*
 * Adds the ad overlay and ad close button to the type registry under their string names.
 */
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"
#include "platform/services/ad_close_button.hpp"
#include "platform/services/ad_overlay.hpp"

namespace sy {

void register_services_types(TypeRegistry& types) {
    types.add<AdOverlay>("AdOverlay");
    types.add<AdCloseButton>("AdCloseButton");
}

}  // namespace sy
