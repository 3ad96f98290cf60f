/*
 * Passes a click to the AdOverlay found through its parents; without one, nothing happens.
 */
#include "platform/services/ad_close_button.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/services/ad_overlay.hpp"

namespace sy {

void AdCloseButton::on_pointer_click() {
    if (auto* overlay = game_object().get_component_in_parent<AdOverlay>()) overlay->Close();
}

}  // namespace sy
