#include "platform/vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/input/input.hpp"
#include "platform/physics3d/bt_convert.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

namespace {
// Wheel rays that skip the car itself and triggers (a checkpoint under a wheel must not lift the car).
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self;
        } cb(from, to, self_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
};
}  // namespace

VehicleSettings& VehicleSettings::of(App& app) { return app.state<VehicleSettings>(); }

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::awake() { body_ = game_object().get_component<Rigidbody>(); }

void VehicleController::on_enable() {
    if (is_player && !VehicleSettings::of(app()).active_player) VehicleSettings::of(app()).active_player = Handle<VehicleController>(this);
}

void VehicleController::on_disable() { drop_vehicle(); }
void VehicleController::on_destroy() { drop_vehicle(); }

void VehicleController::drop_vehicle() {
    if (vehicle_)
        if (auto* w = app().find_system<Physics3D>()) w->remove_action(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    built_for_ = nullptr;
}

void VehicleController::build_vehicle() {
    drop_vehicle();
    auto& physics = app().system<Physics3D>();
    btRigidBody* chassis = body_->body();
    if (!chassis) return;
    raycaster_ = std::make_unique<WheelRaycaster>(physics.world(), chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspension_stiffness;
    tuning.m_suspensionDamping = suspension_damping;
    tuning.m_suspensionCompression = suspension_damping * 0.8f;
    tuning.m_frictionSlip = wheel_friction;
    tuning.m_maxSuspensionTravelCm = suspension_rest * 100.0f * 1.5f;
    tuning.m_maxSuspensionForce = std::max(6000.0f, body_->mass * 9.81f * 4.0f);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    for (size_t i = 0; i < wheel_positions.size(); ++i) {
        const glm::vec3 p = wheel_positions[i] - body_->center_of_mass;
        btWheelInfo& w = vehicle_->addWheel(to_bt(p), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspension_rest, wheel_radius, tuning,
                                            i < 2);
        w.m_rollInfluence = roll_influence;
    }
    physics.add_action(vehicle_.get());
    built_for_ = chassis;
}

void VehicleController::set_inputs(float throttle, float brake, float steer, bool handbrake) {
    external_ = true;
    throttle_ = std::clamp(throttle, 0.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    handbrake_ = handbrake;
}

void VehicleController::read_player_input() {
    const Input& in = app().input();
    throttle_ = (in.get_key("Up") || in.get_key("W") || in.get_button("Gas")) ? 1.0f : 0.0f;
    brake_ = (in.get_key("Down") || in.get_key("S") || in.get_button("Brake")) ? 1.0f : 0.0f;
    float s = in.horizontal_axis();
    if (in.get_button("Left")) s -= 1.0f;
    if (in.get_button("Right")) s += 1.0f;
    steer_ = std::clamp(s, -1.0f, 1.0f);
    handbrake_ = in.get_key("Space") || in.get_button("Handbrake");
}

void VehicleController::set_muted(bool muted) {
    muted_ = muted;
    // Sound components of the car listen for this by name; a car without sounds ignores it.
    game_object().broadcast_message("SetMute", Arg(muted));
}

float VehicleController::speed_kmh() const { return body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f; }

float VehicleController::forward_speed() const { return body_ ? glm::dot(body_->velocity(), game_object().forward()) : 0.0f; }

int VehicleController::wheels_on_ground() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

bool VehicleController::grounded() const { return wheels_on_ground() > 0; }

void VehicleController::fixed_update() {
    if (!body_) body_ = game_object().get_component<Rigidbody>();
    if (!body_) return;
    app().system<Physics3D>().ensure_built(*body_);
    if (body_->body() != built_for_) build_vehicle();
    if (!vehicle_) return;

    if (!can_control) {
        if (!external_) {
            throttle_ = brake_ = steer_ = 0.0f;
            handbrake_ = true;
        }
    } else if (is_player && !external_) {
        read_player_input();
    }

    const float v = forward_speed();
    const float kmh = std::abs(v) * 3.6f;
    const VehicleSettings& settings = VehicleSettings::of(app());
    // Holding the brake at a standstill reverses; the throttle drives forward again.
    if (settings.auto_reverse) {
        if (brake_ > 0.1f && v < 0.5f) reversing_ = true;
        if (throttle_ > 0.1f) reversing_ = false;
    }
    float drive = 0.0f, brake = 0.0f;
    if (engine_running) {
        const float limit = reversing_ ? maxspeed * 0.3f : maxspeed;
        const float headroom = std::clamp(1.0f - kmh / std::max(1.0f, limit), 0.0f, 1.0f);
        // With manual gears the throttle drives in the chosen gear; automatic reverse backs up on the brake.
        const float back = settings.auto_reverse ? brake_ : throttle_;
        if (reversing_) drive = -engine_force * 0.5f * back * headroom;
        else drive = engine_force * throttle_ * std::sqrt(headroom);
    }
    if (!reversing_ || !settings.auto_reverse) brake = brake_ * brake_force;
    if (throttle_ < 0.05f && brake_ < 0.05f) brake = brake_force * 0.05f;  // rolling resistance
    // Less steering lock at speed keeps the car stable.
    const float lock = steer_angle * (1.0f - 0.6f * std::clamp(kmh / std::max(1.0f, maxspeed), 0.0f, 1.0f));
    const float target = glm::radians(lock) * steer_;
    const float rate = glm::radians(180.0f) * app().time().fixed_delta_time;
    steer_now_ += std::clamp(target - steer_now_, -rate, rate);
    const int n = vehicle_->getNumWheels();
    for (int i = 0; i < n; ++i) {
        const bool front = i < 2;
        vehicle_->setSteeringValue(front ? steer_now_ : 0.0f, i);
        vehicle_->applyEngineForce(front ? 0.0f : drive / std::max(1, n - 2), i);
        float b = brake;
        if (handbrake_ && !front) b = brake_force * 2.0f;
        vehicle_->setBrake(b, i);
    }
    apply_steering_helpers();
}

void VehicleController::apply_steering_helpers() {
    if ((steering_helper_linear_strength <= 0.0f && steering_helper_angular_strength <= 0.0f) || wheels_on_ground() < 2) return;
    const float dt = app().time().fixed_delta_time;
    const glm::vec3 fwd = game_object().forward();
    glm::vec3 v = body_->velocity();
    const glm::vec3 flat_fwd = glm::normalize(glm::vec3(fwd.x, 0.0f, fwd.z) + glm::vec3(1e-6f));
    const glm::vec3 flat_v(v.x, 0.0f, v.z);
    const float along = glm::dot(flat_v, flat_fwd);
    if (steering_helper_linear_strength > 0.0f && std::abs(along) > 1.0f) {
        const glm::vec3 want = flat_fwd * along * (glm::length(flat_v) / std::abs(along));
        const float k = std::clamp(steering_helper_linear_strength * dt * 3.0f, 0.0f, 1.0f);
        const glm::vec3 flat_new = glm::mix(flat_v, want, k);
        body_->set_velocity({flat_new.x, v.y, flat_new.z});
    }
    if (steering_helper_angular_strength > 0.0f && std::abs(steer_) < 0.1f) {
        glm::vec3 w = body_->angular_velocity();
        w.y *= 1.0f - std::clamp(steering_helper_angular_strength * dt * 2.0f, 0.0f, 1.0f);
        body_->set_angular_velocity(w);
    }
}

void VehicleController::update() {
    // Manual gears: the "Gear" button (or R) switches between drive and reverse at walking pace.
    if (!VehicleSettings::of(app()).auto_reverse && is_player && can_control && !external_) {
        const Input& in = app().input();
        if ((in.get_button_down("Gear") || in.get_key_down("R")) && std::abs(forward_speed()) < 2.0f) reversing_ = !reversing_;
    }
    if (!vehicle_) return;
    for (size_t i = 0; i < wheel_models.size() && static_cast<int>(i) < vehicle_->getNumWheels(); ++i) {
        GameObject* model = wheel_models[i].get();
        if (!model) continue;
        vehicle_->updateWheelTransform(static_cast<int>(i), true);
        const btTransform& t = vehicle_->getWheelInfo(static_cast<int>(i)).m_worldTransform;
        model->set_position(to_glm(t.getOrigin()));
        model->set_rotation(to_glm(t.getRotation()));
    }
}

}  // namespace sy
