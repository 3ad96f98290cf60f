/*
 * Drives a side-view car by easing a wheel joint's motor speed towards a target chosen from the
 * player's input. A routine probes the ground at the end of each frame, late_update measures the
 * speed, and fixed_update combines both with the input to set the motor, engine pitch, dust and
 * smoke. The motor state is kept in motorBack between steps and written to the joint as a whole.
 */
#include "drawline/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/input/input.hpp"
#include "platform/physics2d/physics2d.hpp"
#include "platform/physics2d/rigidbody2d.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

namespace {
// The clamp on t stops a large time step from overshooting b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CarController::describe(Describe<CarController>& d) {
    d.field("centerOfMass", &CarController::centerOfMass)
        .field("motorWheel", &CarController::motorWheel)
        .field("groundDistance", &CarController::groundDistance)
        .field("motorPower", &CarController::motorPower)
        .field("brakePower", &CarController::brakePower)
        .field("decelerationSpeed", &CarController::decelerationSpeed)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("RotateForce", &CarController::RotateForce)
        .field("isMobile", &CarController::isMobile)
        .field("wheelParticle", &CarController::wheelParticle)
        .field("particlePosition", &CarController::particlePosition)
        .field("useSmoke", &CarController::useSmoke)
        .field("smoke", &CarController::smoke)
        .field("smokeTargetSpeed", &CarController::smokeTargetSpeed)
        .field("cameraDistance", &CarController::cameraDistance)
        .field("forceInput", &CarController::forceInput)
        .field("Multiplyer", &CarController::Multiplyer)
        .field("minP", &CarController::minP)
        .field("maxP", &CarController::maxP)
        .op("Acceleration", &CarController::Acceleration)
        .op("Brake", &CarController::Brake)
        .op("GasBrakeRelease", &CarController::GasBrakeRelease)
        .op("Rotate", &CarController::Rotate);
}

void CarController::awake() {
    if (GameObject* cam = app().find_with_tag("MainCamera")) {
        const glm::vec3 p = cam->position();
        cam->set_position({p.x, p.y, -cameraDistance});
    }
    rb = game_object().get_component<Rigidbody2D>();
}

void CarController::start() {
    GameObject* com = centerOfMass.get();
    if (Rigidbody2D* body = rb.get(); body && com) {
        const glm::vec3 c = com->local_position;
        body->set_center_of_mass({c.x, c.y});
    }
    // Starting from the joint's own motor keeps its other settings, since later steps change only
    // motorSpeed before writing the struct back.
    if (WheelJoint2D* w = motorWheel.get()) motorBack = w->get_motor();
    start_routine(RaycCast());
    EngineSoundS = game_object().get_component<AudioSource>();
    // fixed_update overwrites motorPower, so the configured value is kept here to restore it from.
    powerTemp = motorPower;
    em = false;
    set_emission(wheelParticle, false);
    if (smoke) {
        emSmoke = false;
        set_emission(smoke, false);
    }
}

// Either the axis or HoriTemp is enough, so both directions can read true when the two disagree;
// callers test forward first, which then wins.
bool CarController::forward_input() const { return app().input().horizontal_axis() > 0.0f || HoriTemp > 0.0f; }
bool CarController::reverse_input() const { return app().input().horizontal_axis() < 0.0f || HoriTemp < 0.0f; }

void CarController::set_emission(const Handle<GameObject>& system, bool on) {
    GameObject* g = system.get();
    if (!g) return;
    // Switching emission off lets the live puffs fade out; an object without particles is shown or hidden.
    if (auto* ps = g->get_component<ParticleSystem>()) {
        if (!g->active_self()) g->set_active(true);
        ps->emissionEnabled = on;
    } else if (g->active_self() != on) {
        g->set_active(on);
    }
}

Routine CarController::RaycCast() {
    for (;;) {
        // Probing after the frame means the physics steps that follow use the grounded state found
        // here.
        co_await end_of_frame();
        probe_ground();
    }
}

void CarController::probe_ground() {
    const glm::vec3 p = game_object().position();
    RaycastHit2D hit = app().system<Physics2D>().raycast({p.x, p.y}, {0, -1}, 1000.0f);
    const float hit_y = hit ? hit.point.y : 0.0f;  // nothing below: the hit point counts as the origin
    // With the car at y 3.0 and the hit at 2.5 the gap is 0.5, which is grounded only if
    // groundDistance is larger than that.
    isGrounded = std::abs(p.y - hit_y) < groundDistance;
    canRotate = !isGrounded;
}

void CarController::late_update() {
    Rigidbody2D* body = rb.get();
    const glm::vec2 v = body ? body->get_velocity() : glm::vec2(0.0f);
    speed = std::sqrt(v.x * v.x + v.y * v.y);
    // The sign follows the input, not the motion: rolling forward at 5 with reverse held gives -5.
    // The reverse branch of fixed_update relies on this when it compares with -maxSpeed.
    if (reverse_input()) speed = -speed;
}

void CarController::fixed_update() {
    const float dt = app().time().fixed_delta_time;
    // Above maxSpeed the forward target becomes zero, so the motor eases down instead of cutting
    // out. A negative speed never triggers this, so reverse has its own limit below.
    motorPower = speed > maxSpeed ? 0.0f : powerTemp;
    const bool fwd = forward_input();
    const bool rev = reverse_input();
    if (fwd || forceInput) {
        // Forward is negative motor speed. With a step of 0.02 the factor is 0.028, so a motor at
        // rest with motorPower 1000 goes to -28 in the first step. In the air the motor speed
        // stays as it was.
        if (isGrounded) motorBack.motorSpeed = lerp(motorBack.motorSpeed, -motorPower, dt * 1.4f);
        if (isGrounded && speed < 4.3f) {
            GameObject* at = particlePosition.get();
            if (GameObject* dust = wheelParticle.get(); dust && at) dust->set_position(at->position());
            em = true;
        } else {
            em = false;
        }
        set_emission(wheelParticle, em);
    } else if (rev) {
        // Past the reverse limit the motor eases to zero, at a higher rate than it builds up.
        if (isGrounded && speed < -maxSpeed) motorBack.motorSpeed = lerp(motorBack.motorSpeed, 0.0f, dt * 3.0f);
        else if (isGrounded) motorBack.motorSpeed = lerp(motorBack.motorSpeed, motorPower, dt * 1.4f);
    } else if (isGrounded) {
        motorBack.motorSpeed = lerp(motorBack.motorSpeed, 0.0f, dt * decelerationSpeed);
    }
    if (WheelJoint2D* w = motorWheel.get()) w->set_motor(motorBack);
    EngineSoundMobile();
    // Refreshed after its uses above, so the pitch follows the axis value of the previous step.
    // With isMobile set, the keyboard axis leaves HoriTemp alone.
    if (!isMobile) HoriTemp = app().input().horizontal_axis();
    if (useSmoke) {
        emSmoke = fwd && speed < smokeTargetSpeed;
        set_emission(smoke, emSmoke);
    }
}

void CarController::Rotate() {
    Rigidbody2D* body = rb.get();
    if (!body) return;
    if (forward_input()) body->add_torque(RotateForce);
    else if (reverse_input()) body->add_torque(-RotateForce);
}

void CarController::EngineSoundMobile() {
    AudioSource* s = EngineSoundS.get();
    if (!s) return;
    // With Multiplyer 2, minP 0.5 and maxP 1.5, full input gives 2 and is held to 1.5, while no
    // input gives 0 and is raised to 0.5. minP must not exceed maxP, as std::clamp requires.
    const float target = std::clamp(HoriTemp * Multiplyer, minP, maxP);
    s->pitch = lerp(s->pitch, target, app().time().fixed_delta_time * 5.0f);
}

void CarController::EngineSoundMin() {
    if (AudioSource* s = EngineSoundS.get()) s->pitch = minP;
}

void CarController::EngineSoundEditor() {
    AudioSource* s = EngineSoundS.get();
    if (!s) return;
    // The magnitude is used because speed is negative in reverse. At half of maxSpeed with maxP
    // 1.5 the target is 0.75, if minP is no higher; maxSpeed must be non-zero.
    const float target = std::clamp(std::abs(speed) / maxSpeed * maxP, minP, maxP);
    s->pitch = lerp(s->pitch, target, app().time().fixed_delta_time * 5.0f);
}

}  // namespace sy
