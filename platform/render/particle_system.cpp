/*
 * Simulates short-lived particles on the CPU and enrols with the Renderer while enabled. update()
 * picks the clock and passes the step to simulate(), which ages and moves live particles, drops
 * expired ones and, while playing, emits from bursts and the continuous rate. Both routes end in
 * emit_one(), which enforces the cap and draws its random numbers from the generator seeded in
 * awake(). Play() resets the cycle clock, the fractional particle count and the burst flags that
 * simulate() then advances.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/device/device.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void ParticleBurst::describe(Describer<ParticleBurst, ParticleBurst>& d) {
    d.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColors", &ParticleSystem::startColors)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("seed", &ParticleSystem::seed)
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::awake() {
    const auto s = seed != 0 ? static_cast<std::uint64_t>(seed) : app().options().seed;
    // Maps the seed into 1 to 2147483646, the valid states of minstd_rand, whose state must not be
    // 0. A negative seed wraps to a large unsigned value first and still lands in range.
    rng_.seed(static_cast<std::minstd_rand::result_type>(s % 2147483646u + 1u));
    if (playOnAwake) Play();
}

void ParticleSystem::on_enable() { app().system<Renderer>().add(this); }

void ParticleSystem::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

void ParticleSystem::update() {
    const float dt = useUnscaledTime ? app().time().unscaled_delta_time : app().time().delta_time;
    simulate(dt);
}

void ParticleSystem::Play() {
    // Calling this while already playing does not restart the cycle.
    if (playing_) return;
    playing_ = true;
    cycle_time_ = 0.0f;
    emit_accumulator_ = 0.0f;
    // One flag per burst as the list stands now; a burst appended later is not looked at until the
    // flags are resized at the next cycle or Play().
    burst_done_.assign(bursts.size(), false);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) emit_one();
}

float ParticleSystem::range(glm::vec2 r) {
    const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
    return r.x + (r.y - r.x) * t;
}

void ParticleSystem::emit_one() {
    // Low quality settings keep fewer particles alive.
    const float quality = app().system<Renderer>().particle_budget_scale();
    // With maxParticles 1000 and a scale of 0.5 the cap is 500; it never falls below 1. At the cap
    // a new particle is dropped rather than replacing an old one.
    const int cap = std::max(1, static_cast<int>(static_cast<float>(maxParticles) * quality));
    if (static_cast<int>(particles_.size()) >= cap) return;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    Particle p;
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    glm::vec3 offset(0.0f);
    switch (shape) {
        case EmitShape::Sphere: {
            const float z = u(rng_) * 2.0f - 1.0f;
            const float a = u(rng_) * glm::two_pi<float>();
            // A uniform z with a uniform angle spreads directions evenly over the sphere; z = 0.6
            // gives a ring radius of 0.8. The max() keeps rounding from putting a negative number
            // under the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            offset = dir * shapeRadius * u(rng_);
            break;
        }
        case EmitShape::Cone: {
            const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f));
            const float a = u(rng_) * glm::two_pi<float>();
            // The square root stops directions crowding round the axis: at 25 degrees a draw of
            // 0.25 tilts by 12.5, so a quarter of the particles fall in the inner half of the
            // angle.
            const float tilt = spread * std::sqrt(u(rng_));
            dir = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
            const float rr = shapeRadius * std::sqrt(u(rng_));
            // Reusing the direction's angle starts the particle on the side it leans towards, so
            // paths spread from the axis instead of crossing it.
            offset = {rr * std::cos(a), rr * std::sin(a), 0.0f};
            break;
        }
        case EmitShape::Box:
            offset = (glm::vec3(u(rng_), u(rng_), u(rng_)) - 0.5f) * boxSize;
            dir = {0.0f, 0.0f, 1.0f};
            break;
    }
    const float speed = range(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const GameObject& go = game_object();
        p.position = go.transform_point(offset);
        p.velocity = go.transform_direction(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Keeps the lifetime positive even if the range reaches zero or below.
    p.lifetime = std::max(0.01f, range(startLifetime));
    p.size = range(startSize);
    if (startColors.empty()) {
        p.color = Color::white();
    } else {
        const auto i = std::uniform_int_distribution<size_t>(0, startColors.size() - 1)(rng_);
        p.color = startColors[i];
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    // A zero step, as from a stopped clock, neither ages nor emits anything.
    if (dt <= 0.0f) return;
    // Gravity pulls along world -y; in local space that direction is turned into the object's axes.
    glm::vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        g = game_object().inverse_transform_direction(g);
    // Existing particles move before new ones are emitted, so a newcomer stays at age 0 at its
    // start point until the next step. This also runs when stopped, which lets live particles
    // finish.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;

    const float before = cycle_time_;
    cycle_time_ += dt;
    for (size_t i = 0; i < bursts.size() && i < burst_done_.size(); ++i)
        if (!burst_done_[i] && bursts[i].time <= cycle_time_ && bursts[i].time >= before - 1e-6f) {
            // Marked even with emission off, so switching emission on later does not release a
            // missed burst.
            burst_done_[i] = true;
            if (emissionEnabled) Emit(bursts[i].count);
        }
    if (emissionEnabled && rateOverTime > 0.0f) {
        emit_accumulator_ += rateOverTime * dt;
        const int n = static_cast<int>(emit_accumulator_);
        // The fraction carries over, so low rates still emit: 10 per second at 0.016 s adds 0.16 a
        // step, and the seventh step reaches 1.12, emits one and keeps 0.12.
        emit_accumulator_ -= static_cast<float>(n);
        Emit(n);
    }
    if (cycle_time_ >= duration) {
        if (looping) {
            // Keeps the overshoot so cycles do not drift: 5.02 with a duration of 5 becomes 0.02.
            // The floor avoids a remainder by zero.
            cycle_time_ = std::fmod(cycle_time_, std::max(duration, 1e-3f));
            burst_done_.assign(bursts.size(), false);
            // Bursts at the very start of the next cycle fire now.
            for (size_t i = 0; i < bursts.size(); ++i)
                if (bursts[i].time <= cycle_time_) {
                    // The next step's window starts at the wrapped time, so a burst at 0 would be
                    // missed if not fired here; the flag stops one on the boundary firing twice.
                    burst_done_[i] = true;
                    if (emissionEnabled) Emit(bursts[i].count);
                }
        } else {
            playing_ = false;
        }
    }
}

glm::vec3 ParticleSystem::world_position(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return game_object().transform_point(p.position);
}

}  // namespace sy
