#pragma once
// The player's (or a computer driver's) car: a raycast vehicle on the Rigidbody of the same object.
// Inputs come from the keyboard, the horizontal axis and the on-screen virtual buttons "Gas", "Brake",
// "Left", "Right", "Handbrake" and, with manual gears, "Gear", or from an AI driver through set_inputs().
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace sy {

class Rigidbody;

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
            .field("wheelPositions", &VehicleController::wheel_positions)
            .field("wheelRadius", &VehicleController::wheel_radius)
            .field("suspensionRest", &VehicleController::suspension_rest)
            .field("suspensionStiffness", &VehicleController::suspension_stiffness)
            .field("suspensionDamping", &VehicleController::suspension_damping)
            .field("wheelFriction", &VehicleController::wheel_friction)
            .field("rollInfluence", &VehicleController::roll_influence)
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
    // Front two first (they steer), then the rear ones (driven). Local to the car, at the axle.
    std::vector<glm::vec3> wheel_positions{{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
    float wheel_radius = 0.35f;
    float suspension_rest = 0.3f;
    float suspension_stiffness = 40.0f;
    float suspension_damping = 4.0f;
    float wheel_friction = 2.5f;
    float roll_influence = 0.1f;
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

    // Inputs for a computer driver: throttle and brake 0..1, steer -1..1.
    void set_inputs(float throttle, float brake, float steer, bool handbrake = false);
    void clear_inputs() { external_ = false; }
    float speed_kmh() const;
    float forward_speed() const;  // m/s along the car, negative when reversing
    bool grounded() const;
    int wheels_on_ground() const;
    float suspension_travel() const { return suspension_rest * 1.5f; }  // as far as a wheel may move
    int direction() const { return reversing_ ? -1 : 1; }
    float throttle_input() const { return throttle_; }
    float steer_input() const { return steer_; }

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
    void apply_steering_helpers();
    Rigidbody* body_ = nullptr;
    void* built_for_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    bool handbrake_ = false;
    bool external_ = false;
    bool reversing_ = false;
    bool muted_ = false;
    float steer_now_ = 0.0f;
};

}  // namespace sy
