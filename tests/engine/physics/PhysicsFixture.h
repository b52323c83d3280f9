/*
 * Gives the physics tests an empty world, short builders for objects, colliders and bodies, and a
 * way to observe contacts. A test creates an object with Make, hangs colliders and perhaps a body
 * on it, then calls Steps to advance the simulation or queries the world directly. Contacts reach
 * a Recorder component, which appends text entries to a journal the test owns; Count and IndexOf
 * then read that journal.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

// Every test starts from an empty world, the built-in layers and no pending events.
class PhysicsTest : public EngineTest {
protected:
    void BeforeEach() override {
        engine::ProjectSettings::ResetToDefaults();
        engine::Physics::Reset();
    }
    void AfterEach() override {
        engine::Physics::Reset();
        engine::ProjectSettings::ResetToDefaults();
    }
    static void Steps(int n, float dt = 0.02f) {
        // With the default dt, 50 steps make one simulated second.
        for (int i = 0; i < n; ++i) engine::Physics::Simulate(dt);
    }
    static int Layer(int index, const std::string& name) {
        engine::ProjectSettings::SetLayerName(index, name);
        return index;
    }

    static engine::GameObject* Make(const std::string& name, const engine::Vector3& pos, int layer = 0,
                                    engine::Transform* parent = nullptr) {
        auto* g = engine::GameObject::Create(name, parent);
        // The position is set after parenting and in world space: a child made at {2, 0, 5} under
        // a body at {0, 0, 5} stays at z = 5, not 10.
        g->transform()->set_position(pos);
        g->set_layer(layer);
        return g;
    }
    static engine::BoxCollider* AddBox(engine::GameObject* g, const engine::Vector3& size, bool trigger = false) {
        auto* c = g->AddComponent<engine::BoxCollider>();
        c->set_size(size);
        c->set_isTrigger(trigger);
        return c;
    }
    static engine::SphereCollider* AddSphere(engine::GameObject* g, float radius, bool trigger = false) {
        auto* c = g->AddComponent<engine::SphereCollider>();
        c->set_radius(radius);
        c->set_isTrigger(trigger);
        return c;
    }
    static engine::Rigidbody* AddBody(engine::GameObject* g, bool kinematic = false) {
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->set_isKinematic(kinematic);
        return rb;
    }
    // A wide static floor whose top is at y = 0.
    static engine::GameObject* Floor(int layer = 0) {
        auto* g = Make("Floor", {0, -0.5f, 0}, layer);
        AddBox(g, {40, 1, 40});
        return g;
    }
};

// Writes every contact callback it gets into a shared journal as "<object>.<event>:<other>".
class Recorder : public engine::MonoBehaviour {
public:
    // Not owned: the vector must outlive the last callback, or this must be set back to null
    // first. While it is null nothing is written, but the hooks below still run.
    std::vector<std::string>* journal = nullptr;
    std::function<void(engine::Collider*)> onEnter, onStay, onExit;
    std::function<void(const engine::Collision&)> onCollisionEnter;
    std::vector<engine::Collision> collisions;

    void Write(const std::string& what, engine::Collider* other) {
        if (journal) journal->push_back(gameObject()->name() + "." + what + ":" + other->gameObject()->name());
    }
    void OnTriggerEnter(engine::Collider* o) override {
        // The entry goes in before the hook runs, so a hook that reads the journal finds its own
        // event already there.
        Write("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(engine::Collider* o) override {
        Write("stay", o);
        if (onStay) onStay(o);
    }
    void OnTriggerExit(engine::Collider* o) override {
        Write("exit", o);
        if (onExit) onExit(o);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        Write("hit", c.collider);
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const engine::Collision& c) override { Write("part", c.collider); }
};

inline Recorder* Record(engine::GameObject* g, std::vector<std::string>& journal) {
    auto* r = g->AddComponent<Recorder>();
    r->journal = &journal;
    return r;
}

inline int Count(const std::vector<std::string>& j, const std::string& entry) {
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
}
// Gives the first match, or -1 when there is none. Since -1 is below any real index, a test of
// order must also check that the earlier entry exists.
inline int IndexOf(const std::vector<std::string>& j, const std::string& entry) {
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}
