#pragma once
// The player's (or a computer driver's) car: a raycast vehicle on the Rigidbody of the same object.
// Inputs come from the player's controls (platform/input/bindings.hpp: arrows or WASD, Left Shift for the
// handbrake; a pad's triggers, left stick and d-pad, B for the handbrake), the horizontal axis and the
// on-screen virtual buttons "Gas", "Brake", "Left", "Right", "Handbrake" and, with manual gears, "Gear"
// (or R), or from code through set_inputs() (a computer driver, or the game taking over at the finish).
//
// A trigger's or a stick's travel reaches the car as it is; keys and buttons, all or nothing, go through the
// steering filter.
//
// Stunt helpers, both off unless switched on in the car's fields:
//  - airAutoLevel: while no more than two wheels touch, a PD torque (gains airLevelGain / airLevelDamping, on pitch and
//    roll only) turns the car's up towards the normal of the surface below it, so kickers and drops land
//    on four wheels;
//  - trackGravity: while a wheel touches a collider tagged "TrackGravity" (loops and corkscrews, never
//    banks), the car's gravity points against the averaged wheel-contact normal, and stays so for
//    trackGravityHold seconds after the contact is lost, so a loop taken a little slow still holds.
// Engine and tyre sounds: AudioSources named by engineSound / skidSound on the car follow the speed.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/steering_filter.hpp"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace sy {

class Rigidbody;

// What reaches a car's wheels in one physics step: the player's input after the steering filter and the
// driving assists, or a computer driver's. A recorder keeps these, and a replay hands them back.
struct DriveControls {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1..1, before the lock at speed
    bool handbrake = false;
    bool reverse = false;   // in reverse gear
};

class VehicleController : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;
    static void describe(Describe<VehicleController>& d) {
        d.field("canControl", &VehicleController::can_control)
            .field("isPlayer", &VehicleController::is_player)
            .field("engineRunning", &VehicleController::engine_running)
            .field("maxspeed", &VehicleController::maxspeed)
            .field("engineForce", &VehicleController::engine_force)
            .field("brakeForce", &VehicleController::brake_force)
            .field("steerAngle", &VehicleController::steer_angle)
            .field("steerRampUp", &VehicleController::steer_ramp_up)
            .field("steerRampDown", &VehicleController::steer_ramp_down)
            .field("steerLockGrip", &VehicleController::steer_lock_grip)
            .field("steerMinLock", &VehicleController::steer_min_lock)
            .field("steerKeyGrip", &VehicleController::steer_key_grip)
            .field("throttleLimit", &VehicleController::throttle_limit)
            .field("assistBrake", &VehicleController::assist_brake)
            .field("assistSteer", &VehicleController::assist_steer)
            .field("wheelPositions", &VehicleController::wheel_positions)
            .field("wheelRadius", &VehicleController::wheel_radius)
            .field("suspensionRest", &VehicleController::suspension_rest)
            .field("suspensionStiffness", &VehicleController::suspension_stiffness)
            .field("suspensionDamping", &VehicleController::suspension_damping)
            .field("wheelFriction", &VehicleController::wheel_friction)
            .field("rollInfluence", &VehicleController::roll_influence)
            .field("suspensionCompression", &VehicleController::suspension_compression)
            .field("suspensionTravel", &VehicleController::suspension_max_travel)
            .field("maxSuspensionForce", &VehicleController::max_suspension_force)
            .field("airAutoLevel", &VehicleController::air_auto_level)
            .field("airLevelGain", &VehicleController::air_level_gain)
            .field("airLevelDamping", &VehicleController::air_level_damping)
            .field("trackGravity", &VehicleController::track_gravity)
            .field("trackGravityHold", &VehicleController::track_gravity_hold)
            .field("engineSound", &VehicleController::engine_sound)
            .field("skidSound", &VehicleController::skid_sound)
            .field("steeringHelperLinearStrength", &VehicleController::steering_helper_linear_strength)
            .field("steeringHelperAngularStrength", &VehicleController::steering_helper_angular_strength)
            .field("wheelModels", &VehicleController::wheel_models)
            .op("StartEngine", &VehicleController::StartEngine)
            .op("KillEngine", &VehicleController::KillEngine)
            .op("SetCanControl", &VehicleController::SetCanControl);
    }

    bool can_control = true;
    bool is_player = true;
    bool engine_running = true;
    float maxspeed = 200.0f;  // km/h
    float engine_force = 6000.0f;
    float brake_force = 120.0f;
    float steer_angle = 35.0f;  // degrees at low speed
    // The steering filter of the player's input and the lock at speed (steering_filter.hpp); the garage's
    // cars take these from content/config/vehicles.json.
    float steer_ramp_up = SteeringTuning{}.rampUp;
    float steer_ramp_down = SteeringTuning{}.rampDown;
    float steer_lock_grip = SteeringTuning{}.lockGrip;
    float steer_min_lock = SteeringTuning{}.minLock;
    std::vector<glm::vec2> steer_key_grip;  // the keys' lock at speed: (m/s, m/s²) points; empty: steerLockGrip
    void set_steering(const SteeringTuning& t) {
        steer_ramp_up = t.rampUp, steer_ramp_down = t.rampDown, steer_lock_grip = t.lockGrip, steer_min_lock = t.minLock;
        steer_key_grip = t.keyGrip;
    }
    // 0..1: the most of the player's gas that reaches the wheels (a driving assist sets it each physics step).
    float throttle_limit = 1.0f;
    float assist_brake = 0.0f;  // 0..1: the least brake on the player's car (a driving assist slowing it)
    // -1..1 of the lock: a driving assist's steering, added while the player holds neither Left nor Right.
    float assist_steer = 0.0f;
    SteeringTuning steering() const { return {steer_ramp_up, steer_ramp_down, steer_lock_grip, steer_min_lock, steer_key_grip}; }
    // Front two first (they steer), then the rear ones (driven). Local to the car, at the axle.
    std::vector<glm::vec3> wheel_positions{{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    float wheel_radius = 0.35f;
    float suspension_rest = 0.3f;
    float suspension_stiffness = 40.0f;
    float suspension_damping = 4.0f;
    float wheel_friction = 2.5f;
    float roll_influence = 0.1f;
    float suspension_compression = -1.0f;  // damping while compressing; below 0: 0.8 x suspensionDamping
    float suspension_max_travel = -1.0f;   // metres; below 0: 1.5 x suspensionRest
    float max_suspension_force = -1.0f;    // newtons per wheel; below 0: the larger of 6000 and 4 m g
    bool air_auto_level = false;
    float air_level_gain = 4.0f;
    float air_level_damping = 4.0f;
    bool track_gravity = false;
    float track_gravity_hold = 0.3f;
    Handle<GameObject> engine_sound;  // an AudioSource whose pitch and volume follow the speed
    Handle<GameObject> skid_sound;    // an AudioSource that plays while the tyres slide
    // Steering helpers, 0..1, on the ground only: linear turns the velocity towards the car's heading,
    // angular damps a yaw the steering does not ask for. 0 leaves the car to its tyres.
    float steering_helper_linear_strength = 0.0f;
    float steering_helper_angular_strength = 0.0f;
    std::vector<Handle<GameObject>> wheel_models;  // visual wheels, moved to the simulated wheels each frame

    void StartEngine() { engine_running = true; }
    void KillEngine() { engine_running = false; }
    void SetCanControl(bool on) { can_control = on; }
    void set_muted(bool muted);
    bool muted() const { return muted_; }

    // Called every physics step with the controls about to reach the wheels; it may change them (a recorder
    // rounds them to what it keeps, a replay puts in the recorded ones). Unset on every car but a recorded one.
    std::function<void(VehicleController&, DriveControls&)> control_hook;
    // The controls that reached the wheels in the last physics step.
    DriveControls controls() const { return {throttle_, brake_, steer_, handbrake_, reversing_}; }

    // Inputs for a computer driver: throttle and brake 0..1, steer -1..1.
    void set_inputs(float throttle, float brake, float steer, bool handbrake = false);
    void clear_inputs() {
        if (external_) steer_filter_.reset(steer_);
        external_ = false;
    }
    float speed_kmh() const;
    float forward_speed() const;  // m/s along the car, negative when reversing
    bool grounded() const;
    int wheels_on_ground() const;
    bool wheel_on_ground(int i) const;
    float suspension_travel() const { return suspension_max_travel >= 0.0f ? suspension_max_travel : suspension_rest * 1.5f; }  // as far as a wheel may move
    int direction() const { return reversing_ ? -1 : 1; }
    float throttle_input() const { return throttle_; }
    float steer_input() const { return steer_; }  // after the steering filter, for the player's input
    float brake_input() const { return brake_; }
    float steer_angle_now() const { return steer_now_; }  // front wheels, radians, + right
    // The steering lock at the current speed, radians: the keys' own while the player steers with keys or
    // buttons (digital_input()), else the analogue one.
    float steer_lock_now() const;
    bool digital_input() const { return is_player && digital_ && !external_; }
    float wheelbase() const;  // metres between the front and the rear axle
    bool on_track_gravity() const { return track_gravity_left_ > 0.0f; }
    glm::vec3 gravity_now() const { return gravity_now_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void fixed_update() override;
    void update() override;

private:
    void build_vehicle();
    void drop_vehicle();
    void read_player_input();
    void apply_stunt_help(float dt);
    void update_sounds();
    void apply_steering_helpers();
    Rigidbody* body_ = nullptr;
    void* built_for_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    bool handbrake_ = false;
    bool external_ = false;
    bool digital_ = true;  // the player's last steering came from keys or buttons, not an analogue axis
    bool steering_held_ = false;  // a steering key or button is down, or the axis is off centre
    bool reversing_ = false;
    bool muted_ = false;
    float steer_now_ = 0.0f;
    SteeringFilter steer_filter_;
    float track_gravity_left_ = 0.0f;
    glm::vec3 track_up_{0.0f, 1.0f, 0.0f};
    glm::vec3 gravity_now_{0.0f, -9.81f, 0.0f};
};

}  // namespace sy
