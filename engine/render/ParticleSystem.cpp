/*
 * Spawns, moves and retires particles on the CPU. Update passes the frame time to Simulate, which
 * fires bursts, then the steady rate, then moves the particles and drops the expired ones. Both
 * kinds of emission go through Emit, which enforces maxParticles, and SpawnOne, which picks the
 * starting state from the shape. _emitting says whether new particles are due, while _playing
 * stays set until the last one has died.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& List() {
    static auto* v = new std::vector<ParticleSystem*>();
    return *v;
}
// Particles draw from their own generator, so that effects never shift the game's random sequence.
std::minstd_rand& Rng() {
    // The fixed seed repeats the same number sequence in each run. All systems share it, so one
    // system's spawning affects the values another gets.
    static std::minstd_rand r(12345);
    return r;
}
float Uniform(float a, float b) {
    std::uniform_real_distribution<float> d(0.f, 1.f);
    return a + (b - a) * d(Rng());
}
// A fixed value draws no random number; a reversed range such as 5 to 2 works too.
float Pick(const MinMax& m) { return m.min == m.max ? m.min : Uniform(m.min, m.max); }
Vector3 RandomDirection() {
    // Uniform height and angle spread directions evenly over the sphere. The max() guards the root
    // against a tiny negative from rounding.
    float z = Uniform(-1.f, 1.f), t = Uniform(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(t), r * std::sin(t), z};
}
}  // namespace

ParticleSystem::ParticleSystem() { material = Material::Create("Particles/Alpha Blended"); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return List(); }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}
void ParticleSystem::OnEnable() {
    RenderModule::EnsureHooked();
    List().push_back(this);
}
void ParticleSystem::OnDisable() { std::erase(List(), this); }

void ParticleSystem::Play() {
    // Resuming keeps the clock and the fractional emission; a restart after emission ended resets
    // them but leaves living particles alone.
    if (_paused) {
        _paused = false;
        return;
    }
    if (!_playing || !_emitting) {
        _time = 0;
        _emitAccumulator = 0;
        _burstCursor = 0;
    }
    _playing = true;
    _emitting = true;
}
void ParticleSystem::Stop(bool clear) {
    // Without clear, living particles play out and Simulate ends playback after the last.
    _emitting = false;
    _paused = false;
    if (clear) {
        _particles.clear();
        _playing = false;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) SpawnOne();
    // Lets a manual Emit count as playing without Play(), until its particles die.
    if (count > 0) _playing = true;
}

void ParticleSystem::SpawnOne() {
    Particle p;
    Vector3 pos(0), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Sphere:
            dir = RandomDirection();
            // The cube root fills the ball evenly: a draw of 0.125 gives half the radius, which
            // encloses an eighth of the volume.
            pos = dir * radius * std::cbrt(Uniform(0.f, 1.f));
            break;
        case ParticleShape::Hemisphere:
            dir = RandomDirection();
            if (dir.y < 0) dir.y = -dir.y;
            pos = dir * radius * std::cbrt(Uniform(0.f, 1.f));
            break;
        case ParticleShape::Cone: {
            // Out of a disc of `radius` in the x-y plane, spreading up to `angle` about +z.
            float t = Uniform(0.f, 2.f * Mathf::PI), r = radius * std::sqrt(Uniform(0.f, 1.f));
            pos = {r * std::cos(t), r * std::sin(t), 0};
            // Particles lean outward more toward the rim: at 25 degrees, one starting at half the
            // radius tilts about 13. A zero radius has no such ratio, so a random fraction stands
            // in and avoids dividing by zero.
            float spread = std::tan(angle * Mathf::Deg2Rad) * (radius > 0 ? r / radius : Uniform(0.f, 1.f));
            dir = Vec3::Normalized({std::cos(t) * spread, std::sin(t) * spread, 1.f});
            break;
        }
        case ParticleShape::Circle: {
            float t = Uniform(0.f, 2.f * Mathf::PI), r = radius * std::sqrt(Uniform(0.f, 1.f));
            pos = {r * std::cos(t), 0, r * std::sin(t)};
            dir = Vec3::Normalized({std::cos(t), 0, std::sin(t)});
            break;
        }
        case ParticleShape::Box:
            pos = {Uniform(-0.5f, 0.5f) * boxSize.x, Uniform(-0.5f, 0.5f) * boxSize.y, Uniform(-0.5f, 0.5f) * boxSize.z};
            dir = {0, 0, 1};
            break;
    }
    p.velocity = dir * Pick(startSpeed);
    p.position = pos;
    // World particles are converted once, at birth, so they stay behind when the object moves.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    p.rotation = Uniform(0.f, 360.f);
    _particles.push_back(p);
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0) return;
    if (_playing && _emitting) {
        float before = _time;
        _time += dt;
        // Bursts whose time falls in (before, time], one cycle at a time when looping.
        auto fireBursts = [&](float from, float to) {
            // Start included, end excluded: a burst at time 0 fires in the first step, and
            // adjoining steps do not fire one twice.
            for (const auto& b : bursts)
                if (b.time >= from && b.time < to) Emit(b.count);
        };
        if (_time >= duration && loop && duration > 0) {
            // With a duration of 5, a step from 4.9 to 5.1 fires bursts from 4.9 up to 5, wraps
            // the clock to 0.1, then fires those from 0 up to 0.1.
            fireBursts(before, duration);
            _time = std::fmod(_time, duration);
            fireBursts(0, _time);
        } else {
            fireBursts(before, _time);
        }
        _emitAccumulator += rateOverTime * dt;
        int n = static_cast<int>(_emitAccumulator);
        // Carries the fraction over. At 10 per second and steps of 0.016 the sum reaches 1.12 on
        // the seventh step: one particle spawns and 0.12 remains.
        _emitAccumulator -= n;
        if (n > 0) Emit(n);
        if (!loop && _time >= duration) _emitting = false;
    }
    Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    // Local particles live in the object's space, so world-down gravity is turned into it to keep
    // pointing down when the object is rotated.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Must follow the removal above, so playback ends in the same step as the last particle.
    if (!_emitting && _particles.empty()) _playing = false;
}

}  // namespace engine
