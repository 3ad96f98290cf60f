#pragma once
// A sense of speed for the chase camera: its field of view widens with the player car's speed (and a
// little more while the nitro burns), and the HUD's speed lines show, flickering, during nitro.
//
// On the camera object: {"type": "SpeedFov", "baseFov": 62, "speedLines": "Canvas/SpeedLines"}.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Camera;
class GameObject;
class Image;

class SpeedFov : public Behaviour {
public:
    float baseFov = 62.0f;        // degrees, standing still and up to startSpeed
    float extraFov = 14.0f;       // added by fullSpeed
    float startSpeed = 8.0f;      // m/s
    float fullSpeed = 45.0f;      // m/s
    float nitroExtraFov = 6.0f;   // added while the nitro burns
    float response = 3.0f;        // how quickly the view follows, per second
    Handle<GameObject> speedLines;  // optional overlay shown during nitro; its image flickers

    static void describe(Describe<SpeedFov>& d);
    void awake() override;
    void late_update() override;
    float target_fov() const { return target_; }

private:
    Camera* camera_ = nullptr;
    float target_ = 0.0f;
    float flicker_ = 0.0f;
};

}  // namespace sy
