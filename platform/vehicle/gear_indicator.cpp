/*
 * Polls the active player's car and repaints the label and the face when its direction flips. The
 * car is looked up on every update, so the display follows a change of player car, and with no car
 * it shows drive.
 */
#include "platform/vehicle/gear_indicator.hpp"

#include "platform/scene/app.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void GearIndicator::describe(Describe<GearIndicator>& d) {
    d.field("label", &GearIndicator::label)
        .field("face", &GearIndicator::face)
        .field("driveText", &GearIndicator::driveText)
        .field("reverseText", &GearIndicator::reverseText)
        .field("driveColor", &GearIndicator::driveColor)
        .field("reverseColor", &GearIndicator::reverseColor);
}

void GearIndicator::update() {
    const VehicleController* car = VehicleSettings::of(app()).active_player.get();
    const bool reverse = car && car->direction() < 0;
    // Written only on a change, so an idle HUD stays unchanged and is not drawn again.
    if (shown_ && reverse == reverse_) return;
    show(reverse);
}

// shown_ lets the first update write the texts even though reverse_ already reads false. A missing
// label or face is skipped.
void GearIndicator::show(bool reverse) {
    reverse_ = reverse;
    shown_ = true;
    if (Text* t = label.get()) t->set_text(reverse ? reverseText : driveText);
    if (Graphic* g = face.get()) g->color = reverse ? reverseColor : driveColor;
}

}  // namespace sy
