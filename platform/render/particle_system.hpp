#pragma once
// Particles: emitted continuously (`rateOverTime` per second) and in bursts at set times of each cycle,
// each with a start colour picked from `startColors`, a size, a lifetime and a speed from their ranges,
// falling with `gravityModifier` times gravity and fading to `endColor` tint over their life. Simulated
// in the object's space (they follow it) or in world space (they stay where they were emitted); drawn
// as camera-facing soft quads, all systems of a camera in one draw. Simulation runs headless too.
#include <random>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"

namespace sy {

enum class SimulationSpace { Local, World };
template <>
struct EnumTraits<SimulationSpace> {
    static constexpr std::array names{"Local", "World"};
};
enum class EmitShape { Sphere, Cone, Box };
template <>
struct EnumTraits<EmitShape> {
    static constexpr std::array names{"Sphere", "Cone", "Box"};
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
    static void describe(Describer<ParticleBurst, ParticleBurst>& d);
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    Color color;
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Behaviour {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.5f};  // min, max seconds
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.2f, 0.4f};
    std::vector<Color> startColors{Color::white()};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  // tint reached at the end of life
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0.2f;
    float coneAngle = 25.0f;  // degrees around +z
    glm::vec3 boxSize{1.0f};
    bool useUnscaledTime = false;
    int seed = 0;  // 0: from the App's seed

    static void describe(Describe<ParticleSystem>& d);
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    void Play();
    void Stop();   // stops emitting; live particles finish their lives
    void Clear();  // removes live particles
    void StopAndClear() {
        Stop();
        Clear();
    }
    void Emit(int count);
    bool is_playing() const { return playing_; }
    bool is_alive() const { return playing_ || !particles_.empty(); }
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by dt seconds (update() calls it with the frame time).
    void simulate(float dt);
    // A particle's position in world space.
    glm::vec3 world_position(const Particle& p) const;

private:
    void emit_one();
    float range(glm::vec2 r);
    bool playing_ = false;
    float cycle_time_ = 0.0f;
    float emit_accumulator_ = 0.0f;
    std::vector<bool> burst_done_;
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
};

}  // namespace sy
