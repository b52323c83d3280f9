#pragma once
// A small CPU particle system: emission over time and bursts from a shape, gravity,
// colour and size over lifetime, drawn as camera-facing quads with one material.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Hemisphere, Cone, Circle, Box };

struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    Color color = Color::white();
    float size = 1;
    float lifetime = 1;
    float age = 0;
    float rotation = 0;
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();

    // Main settings.
    float duration = 5.f;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{1.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    Color startColor = Color::white();
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    // Shape (in the object's space).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.f;
    float angle = 25.f;  // cone half-angle, degrees
    Vector3 boxSize{1};
    // Over the lifetime: the colour is multiplied from white toward endColor, the size toward endSize.
    Color endColor = Color::white();
    float endSize = 1.f;
    // Drawn with this material (default: alpha blended soft dots).
    std::shared_ptr<Material> material;

    void Play();
    void Stop(bool clear = false);
    void Pause() { _paused = true; }
    void Clear() { _particles.clear(); }
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    bool isPaused() const { return _paused; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    // Advances the simulation by dt seconds (the per-frame step calls it).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const std::vector<ParticleSystem*>& all();

private:
    void SpawnOne();
    std::vector<Particle> _particles;
    float _time = 0, _emitAccumulator = 0;
    bool _playing = false, _emitting = false, _paused = false;
    int _burstCursor = 0;
};

}  // namespace engine
