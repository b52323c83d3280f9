#pragma once
// A bare Bullet world holding a copy of every object of the physics world (same shapes,
// poses, masses, layers and sleep states) and none of the engine's work around a step:
// no transforms, no records, no events. Benchmarks step it beside the game to measure
// what a frame costs over the floor Bullet sets.
#include <memory>

namespace engine {

class PhysicsFloor {
public:
    // Copies the physics world as it stands after a sync.
    PhysicsFloor();
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    // Brings the copy in line with the physics world where the game, not Bullet, moved
    // things: poses of kinematic and static objects, layers, rebuilt shapes, objects
    // added or removed. Untimed work between steps.
    void Follow();
    // One Bullet step, as the physics world takes it.
    void Step(float dt);
    int objectCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
