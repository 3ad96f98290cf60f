/*
 * Each late update derives a target field of view from the active car's speed and the nitro state,
 * then eases the camera towards it. The same boosting flag shows or hides the speed lines. Without
 * a controllable car the speed counts as zero, so the view settles back to baseFov.
 */
#include "driving/camera/speed_fov.hpp"

#include <algorithm>
#include <cmath>

#include "driving/car/nitro_manager.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void SpeedFov::describe(Describe<SpeedFov>& d) {
    d.field("baseFov", &SpeedFov::baseFov)
        .field("extraFov", &SpeedFov::extraFov)
        .field("startSpeed", &SpeedFov::startSpeed)
        .field("fullSpeed", &SpeedFov::fullSpeed)
        .field("nitroExtraFov", &SpeedFov::nitroExtraFov)
        .field("response", &SpeedFov::response)
        .field("speedLines", &SpeedFov::speedLines);
}

void SpeedFov::awake() {
    camera_ = game_object().get_component<Camera>();
    target_ = baseFov;
}

void SpeedFov::late_update() {
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    const float speed = car && car->can_control ? std::abs(car->forward_speed()) : 0.0f;
    const NitroManager* nitro = NitroManager::Instance();
    const bool boosting = car && car->can_control && nitro && nitro->usingNitro && speed > startSpeed;
    // At least 1, so equal or swapped speed limits can't cause a division by zero.
    const float span = std::max(1.0f, fullSpeed - startSpeed);
    // With the defaults, 26.5 m/s is halfway from 8 to 45, giving 62 + 7 = 69 degrees, or 75 with
    // nitro.
    target_ = baseFov + extraFov * std::clamp((speed - startSpeed) / span, 0.0f, 1.0f) + (boosting ? nitroExtraFov : 0.0f);
    const float dt = app().time().delta_time;
    // Capping the step at 1 keeps a long frame from overshooting the target.
    if (camera_) camera_->fieldOfView += (target_ - camera_->fieldOfView) * std::min(1.0f, response * dt);
    if (GameObject* lines = speedLines.get()) {
        if (lines->active_self() != boosting) lines->set_active(boosting);
        if (boosting) {
            // A quick irregular flicker, so the lines read as rushing past rather than painted on.
            flicker_ += dt;
            // The product of sines stays within -1 and 1, so alpha stays between 0.30 and 0.80.
            if (Image* img = lines->get_component<Image>())
                img->color.a = 0.55f + 0.25f * std::sin(flicker_ * 37.0f) * std::sin(flicker_ * 23.0f + 1.3f);
        }
    }
}

}  // namespace sy
