/*
 * Sets the main camera's clear mode and colour on each enable; without a main camera nothing
 * changes.
 */
#include "clearlot/lot_ground.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void LotGround::on_enable() {
    if (Camera* cam = Camera::main(app())) {
        cam->clearFlags = CameraClear::SolidColor;
        cam->backgroundColor = color;
    }
}

}  // namespace sy
