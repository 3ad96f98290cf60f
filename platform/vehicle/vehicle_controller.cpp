/*
 * Drives a car as a Bullet raycast vehicle, with rays for wheels and the forces acting on the
 * Rigidbody's own chassis. Each physics step, fixed_update rebuilds the vehicle if the chassis
 * changed, settles the controls (read from the player, or left by set_inputs), applies the stunt
 * help, picks the gear, lets control_hook alter the result, and then sets the wheel forces. The
 * per-frame update places the wheel models and drives the sounds from that state. The control
 * members are shared by all these stages, so their order matters.
 */
#include "platform/vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/audio/audio_source.hpp"
#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"
#include "platform/physics3d/collider3d.hpp"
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
            // Bullet asks this before testing an object, so a rejected one leaves the ray free to
            // find the road behind it; dropping the closest hit afterwards would lose that road.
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
    // Compared by address, so the raycaster has to be replaced together with the chassis;
    // build_vehicle does both.
    const btCollisionObject* self_;
};
}  // namespace

VehicleSettings& VehicleSettings::of(App& app) { return app.state<VehicleSettings>(); }

// Constructor and destructor are defined here, where btRaycastVehicle is a complete type: the
// header only declares it, and unique_ptr needs the full type to delete it.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::awake() { body_ = game_object().get_component<Rigidbody>(); }

// The first player car to be enabled claims active_player; a later one leaves it alone while that
// handle is set.
void VehicleController::on_enable() {
    if (is_player && !VehicleSettings::of(app()).active_player) VehicleSettings::of(app()).active_player = Handle<VehicleController>(this);
}

void VehicleController::on_disable() { drop_vehicle(); }
void VehicleController::on_destroy() { drop_vehicle(); }

// Can be called repeatedly, since an empty vehicle_ skips the removal. The order matters: physics
// was handed a raw pointer to the vehicle, and the vehicle one to the raycaster, so the action
// goes first, then the vehicle, then the raycaster. Clearing built_for_ makes the next
// fixed_update build again.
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
    // vehicle_ is null at this point, so fixed_update stops early until the Rigidbody has a Bullet
    // body.
    if (!chassis) return;
    raycaster_ = std::make_unique<WheelRaycaster>(physics.world(), chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspension_stiffness;
    tuning.m_suspensionDamping = suspension_damping;
    tuning.m_suspensionCompression = suspension_compression >= 0.0f ? suspension_compression : suspension_damping * 0.8f;
    tuning.m_frictionSlip = wheel_friction;
    // Bullet takes the travel in centimetres: the default rest length of 0.3 m gives 0.45 m of
    // travel, passed as 45.
    tuning.m_maxSuspensionTravelCm = suspension_travel() * 100.0f;
    // With the automatic limit a 1000 kg car gets 39240 N per wheel; the 6000 N floor takes over
    // below about 153 kg.
    tuning.m_maxSuspensionForce = max_suspension_force >= 0.0f ? max_suspension_force : std::max(6000.0f, body_->mass * 9.81f * 4.0f);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    // A parked chassis would otherwise fall asleep, and engine force set on its wheels would not
    // wake it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    for (size_t i = 0; i < wheel_positions.size(); ++i) {
        // Bullet puts a body's origin at its centre of mass, so positions given relative to the
        // object are shifted: an axle at height 0.3 with the centre of mass at 0.5 ends up at
        // -0.2.
        const glm::vec3 p = wheel_positions[i] - body_->center_of_mass;
        btWheelInfo& w = vehicle_->addWheel(to_bt(p), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspension_rest, wheel_radius, tuning,
                                            i < 2);
        w.m_rollInfluence = roll_influence;
    }
    physics.add_action(vehicle_.get());

    built_for_ = chassis;
}

// Puts the car under code control until clear_inputs is called. Meanwhile the player's controls,
// the assists and the can_control cut-off are passed over, and the values given here persist from
// step to step.
void VehicleController::set_inputs(float throttle, float brake, float steer, bool handbrake) {
    external_ = true;
    throttle_ = std::clamp(throttle, 0.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    handbrake_ = handbrake;
}

// Overwrites the throttle, brake and steering in full each step, so the limits and assists that
// fixed_update applies afterwards do not pile up.
void VehicleController::read_player_input() {
    Input& in = app().input();
    in.note_driving();
    const InputBindings& b = InputBindings::of(app());
    // Triggers and sticks give how far they are pushed; keys and on-screen buttons all or nothing.
    throttle_ = std::max(b.value(Action::Throttle, in), in.get_button("Gas") ? 1.0f : 0.0f);
    brake_ = std::max(b.value(Action::Brake, in), in.get_button("Brake") ? 1.0f : 0.0f);
    const float left = b.value(Action::SteerLeft, in), right = b.value(Action::SteerRight, in);
    const bool stick = b.analogue(Action::SteerLeft, in) || b.analogue(Action::SteerRight, in);
    const bool keys = in.get_button("Left") || in.get_button("Right") || (!stick && (left > 0.0f || right > 0.0f));
    // Left and right are summed, so holding both cancels out; the clamp below keeps several
    // sources pushing the same way at full lock.
    float s = right - left + in.virtual_axis("Horizontal");
    if (in.get_button("Left")) s -= 1.0f;
    if (in.get_button("Right")) s += 1.0f;
    s = std::clamp(s, -1.0f, 1.0f);
    // Which lock applies: a key or button held says digital; an axis moved with none held, analogue.
    const bool axis = stick || std::abs(in.virtual_axis("Horizontal")) > 1e-3f;
    // With nothing held, digital_ keeps its last value, so the lock does not switch curves while
    // the wheels run back to the centre.
    if (keys) digital_ = true;
    else if (axis) digital_ = false;
    steering_held_ = keys || axis;
    // Keys and buttons are all or nothing: the steering value follows them over a moment. A pad's stick is
    // the player's own steering and goes straight to the wheels.
    if (stick && !keys) {
        steer_ = s;
        // Keeps the filter level with the stick, so a key pressed next ramps from the present
        // value and not from an old one.
        steer_filter_.reset(s);
    } else {
        // The virtual axis comes through here too: smoothed like a key, although by itself it
        // selects the analogue lock.
        steer_ = steer_filter_.step(s, app().time().fixed_delta_time, steering());
    }
    handbrake_ = b.held(Action::Handbrake, in) || in.get_button("Handbrake");
}

void VehicleController::set_muted(bool muted) {
    muted_ = muted;
    // Sound components of the car listen for this by name; a car without sounds ignores it.
    game_object().broadcast_message("SetMute", Arg(muted));
}

float VehicleController::steer_lock_now() const {
    // Taken without its sign, so the lock narrows with speed in reverse as well.
    const float speed = std::abs(forward_speed());
    if (digital_input() && !steer_key_grip.empty())
        return grip_lock(key_grip(steer_key_grip, steer_lock_grip, speed), steer_angle, wheelbase(), speed);
    return steering_lock({steer_ramp_up, steer_ramp_down, steer_lock_grip, steer_min_lock, {}}, steer_angle, wheelbase(), speed);
}

// Averages the z of the two front wheels and of all the rest, so more than one rear axle works
// too. The default layout gives 1.3 - (-1.3) = 2.6, the same figure used for fewer than four
// wheels.
float VehicleController::wheelbase() const {
    if (wheel_positions.size() < 4) return 2.6f;
    const float front = (wheel_positions[0].z + wheel_positions[1].z) * 0.5f;
    float rear = 0.0f;
    for (size_t i = 2; i < wheel_positions.size(); ++i) rear += wheel_positions[i].z;
    return std::abs(front - rear / static_cast<float>(wheel_positions.size() - 2));
}

// Uses the whole velocity, so falling and sliding sideways count too; the engine limit in
// fixed_update goes by forward_speed instead.
float VehicleController::speed_kmh() const { return body_ ? glm::length(body_->velocity()) * 3.6f : 0.0f; }

float VehicleController::forward_speed() const { return body_ ? glm::dot(body_->velocity(), game_object().forward()) : 0.0f; }

int VehicleController::wheels_on_ground() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

bool VehicleController::wheel_on_ground(int i) const {
    return vehicle_ && i >= 0 && i < vehicle_->getNumWheels() && vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

bool VehicleController::grounded() const { return wheels_on_ground() > 0; }

void VehicleController::fixed_update() {
    if (!body_) body_ = game_object().get_component<Rigidbody>();
    if (!body_) return;
    app().system<Physics3D>().ensure_built(*body_);
    // ensure_built may have given the Rigidbody a new chassis, and a vehicle tied to the old one
    // must not be used, so this check comes before anything touches vehicle_.
    if (body_->body() != built_for_) build_vehicle();
    if (!vehicle_) return;

    const bool filtered = is_player && !external_;
    if (!can_control) {
        if (!external_) {
            // Without control the handbrake holds the car, and the emptied filter makes steering
            // start from the centre when control returns.
            throttle_ = brake_ = steer_ = 0.0f;
            handbrake_ = true;
            steer_filter_.reset();
        }
    } else if (filtered) {
        read_player_input();
        throttle_ = std::min(throttle_, std::clamp(throttle_limit, 0.0f, 1.0f));
        brake_ = std::max(brake_, std::clamp(assist_brake, 0.0f, 1.0f));
        // The assist is added to steer_ and kept out of the filter; fed back into it, the offset
        // would grow step by step.
        if (!steering_held_) steer_ = std::clamp(steer_ + std::clamp(assist_steer, -1.0f, 1.0f), -1.0f, 1.0f);
    }

    apply_stunt_help(app().time().fixed_delta_time);

    const float v = forward_speed();
    const float kmh = std::abs(v) * 3.6f;
    const VehicleSettings& settings = VehicleSettings::of(app());
    // Holding the brake at a standstill reverses; the throttle drives forward again.
    if (settings.auto_reverse) {
        // The throttle is tested second, so with both pedals down the car goes forward. Above 0.5
        // m/s forwards the pedal still brakes.
        if (brake_ > 0.1f && v < 0.5f) reversing_ = true;
        if (throttle_ > 0.1f) reversing_ = false;
    }
    // Runs after the gear choice and before the forces, so a replayed gear overrides the one just
    // picked. The clamped results are written back, which is why controls() reports what was
    // applied.
    if (control_hook) {
        DriveControls c = controls();
        control_hook(*this, c);
        throttle_ = std::clamp(c.throttle, 0.0f, 1.0f);
        brake_ = std::clamp(c.brake, 0.0f, 1.0f);
        steer_ = std::clamp(c.steer, -1.0f, 1.0f);
        handbrake_ = c.handbrake;
        reversing_ = c.reverse;
    }
    float drive = 0.0f, brake = 0.0f;
    if (engine_running) {
        const float limit = reversing_ ? maxspeed * 0.3f : maxspeed;
        // Force fades towards top speed. With a 200 km/h limit, at 150 the headroom is 0.25 and
        // its square root leaves half the force. Reverse is limited to 60 km/h and takes no root,
        // so at 30 a full pedal gives 6000 x 0.5 x 0.5 = 1500 N.
        const float headroom = std::clamp(1.0f - kmh / std::max(1.0f, limit), 0.0f, 1.0f);
        // With manual gears the throttle drives in the chosen gear; automatic reverse backs up on the brake.
        const float back = settings.auto_reverse ? brake_ : throttle_;
        if (reversing_) drive = -engine_force * 0.5f * back * headroom;
        else drive = engine_force * throttle_ * std::sqrt(headroom);
    }
    // In automatic reverse the brake pedal is the accelerator, so it must not brake as well; with
    // manual gears it brakes both ways.
    if (!reversing_ || !settings.auto_reverse) brake = brake_ * brake_force;
    if (throttle_ < 0.05f && brake_ < 0.05f) brake = brake_force * 0.05f;  // rolling resistance
    // Less steering lock at speed keeps the car stable. The player's input has been through the steering
    // filter already; a computer driver's wheels turn at most 180 degrees a second.
    const float target = steer_lock_now() * steer_;
    // At 60 steps a second this is 3 degrees a step. It also applies to a player's car whose
    // control was taken away, so its wheels swing back instead of snapping.
    const float rate = glm::radians(180.0f) * app().time().fixed_delta_time;
    if (filtered && can_control) steer_now_ = target;
    else steer_now_ += std::clamp(target - steer_now_, -rate, rate);
    const int n = vehicle_->getNumWheels();
    for (int i = 0; i < n; ++i) {
        const bool front = i < 2;
        vehicle_->setSteeringValue(front ? steer_now_ : 0.0f, i);
        // The rear wheels share the force: 6000 N over two is 3000 each. The max guards the
        // division when there are no rear wheels.
        vehicle_->applyEngineForce(front ? 0.0f : drive / std::max(1, n - 2), i);
        float b = brake;
        // Replaces the pedal's brake on the rear wheels with twice the full force; the front
        // wheels keep the pedal's value.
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
    // The tiny offset keeps normalize from dividing by zero when the car points straight up or
    // down.
    const glm::vec3 flat_fwd = glm::normalize(glm::vec3(fwd.x, 0.0f, fwd.z) + glm::vec3(1e-6f));
    const glm::vec3 flat_v(v.x, 0.0f, v.z);
    const float along = glm::dot(flat_v, flat_fwd);
    if (steering_helper_linear_strength > 0.0f && std::abs(along) > 1.0f) {
        // The same horizontal speed turned along the heading, or backwards when the car rolls
        // back. Moving at (3, 0, 4) with the nose along z gives (0, 0, 5), and strength 0.5 at 60
        // steps a second goes 2.5% of the way there. The 1 m/s condition keeps the division away
        // from zero.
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

void VehicleController::apply_stunt_help(float dt) {
    btRigidBody* chassis = body_->body();
    const glm::vec3 world_g = app().system<Physics3D>().gravity();
    // Track gravity: the averaged contact normal of the wheels on a loop surface.
    glm::vec3 normal_sum(0.0f);
    int on_loop = 0;
    if (track_gravity)
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            const btWheelInfo::RaycastInfo& r = vehicle_->getWheelInfo(i).m_raycastInfo;
            if (!r.m_isInContact || !r.m_groundObject) continue;
            Collider3D* c = Physics3D::collider_of(static_cast<const btCollisionObject*>(r.m_groundObject), -1);
            if (!c || !c->game_object().compare_tag("TrackGravity")) continue;
            normal_sum += to_glm(r.m_contactNormalWS);
            ++on_loop;
        }
    // Opposed normals can cancel out and could not be normalised; that case counts as lost
    // contact.
    if (on_loop > 0 && glm::length(normal_sum) > 1e-3f) {
        track_up_ = glm::normalize(normal_sum);
        track_gravity_left_ = track_gravity_hold;
    } else {
        track_gravity_left_ = std::max(0.0f, track_gravity_left_ - dt);
    }
    // Keeps the strength of world gravity and changes only its direction. The timer decides, so a
    // hold of 0 leaves world gravity in force even in contact.
    gravity_now_ = track_gravity_left_ > 0.0f ? -track_up_ * glm::length(world_g) : world_g;
    if (body_->use_gravity) chassis->setGravity(to_bt(gravity_now_));

    if (!air_auto_level || wheels_on_ground() > 2) return;
    // In the air, or landed on two wheels: turn the car's up towards the surface below (or world up when there is none), on
    // pitch and roll only, so the car keeps its heading.
    glm::vec3 want(0.0f, 1.0f, 0.0f);
    if (track_gravity_left_ > 0.0f) {
        want = track_up_;
    } else {
        // The surface the car will land on: along its flight first (over a gap the ground below is far
        // away or missing), then straight down.
        RaycastHit hit;
        Physics3D& physics = app().system<Physics3D>();
        const glm::vec3 from = game_object().position();
        const glm::vec3 vel = body_->velocity();
        const float speed = glm::length(vel);
        bool found = false;
        if (speed > 3.0f) {
            // Aims below the flight path, since the car drops on the way: level flight looks about
            // 19 degrees down.
            const glm::vec3 dir = glm::normalize(vel + glm::vec3(0.0f, -0.35f * speed, 0.0f));
            // Surfaces steeper than about 73 degrees (normal y of 0.3 or less) are not taken as
            // landing ground; the ray straight down is tried instead.
            found = physics.raycast(from, dir, 80.0f, hit) && hit.rigidbody != body_ && hit.normal.y > 0.3f;
        }
        if (!found) found = physics.raycast(from, glm::vec3(0, -1, 0), 60.0f, hit) && hit.rigidbody != body_;
        if (found) want = hit.normal;
    }
    const glm::vec3 up = game_object().up();
    glm::vec3 err = glm::cross(up, want);  // axis * sin(angle)
    const glm::vec3 yaw_axis = up;
    glm::vec3 w = to_glm(chassis->getAngularVelocity());
    w -= yaw_axis * glm::dot(w, yaw_axis);  // leave the spin about the car's own up alone
    err -= yaw_axis * glm::dot(err, yaw_axis);
    // A spring and damper in rad/s²: with a gain of 4, a car at rest tilted 30 degrees from the
    // target gets 4 x 0.5 = 2.
    const glm::vec3 alpha = air_level_gain * err - air_level_damping * w;
    // Angular acceleration to torque through the body's inertia.
    const btMatrix3x3& inv_i = chassis->getInvInertiaTensorWorld();
    const btVector3 torque = inv_i.inverse() * to_bt(alpha);
    chassis->applyTorque(torque);
}

void VehicleController::update() {
    // Manual gears: the "Gear" button (or R) switches between drive and reverse at walking pace.
    if (!VehicleSettings::of(app()).auto_reverse && is_player && can_control && !external_) {
        const Input& in = app().input();
        if ((in.get_button_down("Gear") || in.get_key_down("R")) && std::abs(forward_speed()) < 2.0f) reversing_ = !reversing_;
    }
    update_sounds();
    if (!vehicle_) return;
    // Models pair with wheels by index, in the order of wheel_positions; surplus models are left
    // where they are.
    for (size_t i = 0; i < wheel_models.size() && static_cast<int>(i) < vehicle_->getNumWheels(); ++i) {
        GameObject* model = wheel_models[i].get();
        if (!model) continue;
        // Bullet's wheel transform update clears the contact flag the step found; keep it.
        btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        // fixed_update reads this flag through wheels_on_ground before the next physics step, so
        // losing it here would make a standing car look airborne.
        const bool contact = info.m_raycastInfo.m_isInContact;
        vehicle_->updateWheelTransform(static_cast<int>(i), true);
        info.m_raycastInfo.m_isInContact = contact;
        const btTransform& t = vehicle_->getWheelInfo(static_cast<int>(i)).m_worldTransform;
        model->set_position(to_glm(t.getOrigin()));
        model->set_rotation(to_glm(t.getRotation()));
    }
}

}  // namespace sy

namespace sy {

void VehicleController::update_sounds() {
    const float kmh = speed_kmh();
    if (GameObject* e = engine_sound.get())
        if (auto* src = e->get_component<AudioSource>()) {
            const float load = std::clamp(kmh / std::max(1.0f, maxspeed), 0.0f, 1.0f);
            // At half of maxspeed with the throttle down this is 0.7 + 0.55 + 0.1 = 1.35.
            src->pitch = 0.7f + 1.1f * load + (throttle_ > 0.1f ? 0.1f : 0.0f);
            src->mute = muted_ || !engine_running;
            if (!src->is_playing() && !src->mute && !src->clip.empty()) src->play();
        }
    if (GameObject* k = skid_sound.get())
        if (auto* src = k->get_component<AudioSource>()) {
            // The worst slip among the wheels on the ground: Bullet's m_skidInfo is 1 at full grip
            // and falls towards 0 as a tyre slides.
            float slip = 0.0f;
            if (vehicle_)
                for (int i = 0; i < vehicle_->getNumWheels(); ++i)
                    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) slip = std::max(slip, 1.0f - vehicle_->getWheelInfo(i).m_skidInfo);
            const bool sliding = !muted_ && kmh > 15.0f && (slip > 0.35f || (handbrake_ && kmh > 20.0f));
            if (sliding && !src->is_playing() && !src->clip.empty()) src->play();
            if (!sliding && src->is_playing()) src->stop();
            // The floor of 0.2 keeps a handbrake skid audible when little slip is measured.
            src->volume = std::clamp(slip, 0.2f, 1.0f);
        }
}

}  // namespace sy
