#pragma once
// The side-view car of the Draw Line levels: drives the rear wheel's motor towards a target speed while on
// the ground, caps the speed, switches dust and smoke, and bends the engine sound's pitch.
#include <glm/vec2.hpp>

#include "platform/physics2d/wheel_joint2d.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class AudioSource;
class GameObject;
class Rigidbody2D;

class CarController : public Behaviour {
public:
    static void describe(Describe<CarController>& d);

    Handle<GameObject> centerOfMass;
    JointMotor2D motorBack;
    Handle<WheelJoint2D> motorWheel;
    float speed = 0.0f;
    bool isGrounded = false;
    float groundDistance = 2.1f;
    float motorPower = 1400.0f;
    float brakePower = -14.0f;
    float decelerationSpeed = 0.3f;
    float maxSpeed = 14.0f;
    float motorTemp = 0.0f;
    bool canRotate = false;
    float RotateForce = 140.0f;
    Handle<AudioSource> EngineSoundS;
    bool isMobile = true;
    Handle<GameObject> wheelParticle;
    float powerTemp = 0.0f;
    bool em = false;       // dust emission
    bool emSmoke = false;  // smoke emission
    Handle<GameObject> particlePosition;
    bool useSmoke = false;
    Handle<GameObject> smoke;
    float smokeTargetSpeed = 17.0f;
    float cameraDistance = 15.0f;
    bool forceInput = false;
    Handle<Rigidbody2D> rb;
    float currentSpeed = 0.0f;
    float Multiplyer = 3.0f;
    float minP = 1.0f;
    float maxP = 2.4f;
    float HoriTemp = 0.0f;

    void awake() override;
    void start() override;
    void fixed_update() override;
    void late_update() override;

    void Acceleration() { HoriTemp = 1.0f; }
    void Brake() { HoriTemp = -1.0f; }
    void GasBrakeRelease() { HoriTemp = 0.0f; }
    void Rotate();
    void EngineSoundMobile();
    void EngineSoundMin();
    void EngineSoundEditor();
    Routine RaycCast();

    bool forward_input() const;
    bool reverse_input() const;

private:
    void probe_ground();
    void set_emission(const Handle<GameObject>& system, bool on);
};

}  // namespace sy
