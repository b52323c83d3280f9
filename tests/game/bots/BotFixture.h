/*
 * Builds a match that a test drives by hand: SetUp makes a started manager in a reset frame loop,
 * AddObject and AddVorl fill it, and Frames moves time on. The manager's own fixed step does
 * nothing, so the started and ended flags change through the setters here. Frame loop, tuning,
 * manager instance and random state are global, so SetUp resets them before each test.
 */
#pragma once
// A running match without physics: a manager whose flags the test sets, swallowable
// objects registered with it, and bare vorls (the user and bots).
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/foundation/Tuning.h"
#include "game/match/Vorl.h"

class BotTestManager : public BaseGameManager {
public:
    void FixedUpdate() override {}
    void RegisterFallingObject(FallingObject* fo) override {
        // The behaviour gets its manager and object before it joins the list, so whoever walks the
        // list finds it complete.
        auto* b = fo->gameObject()->AddComponent<DestroyableFallingObject>();
        b->SetGameManager(this);
        b->SetFallingObject(fo);
        AddFallingObject(b);
    }
    void UnregisterFallingObject(FallingObject* fo) override {
        if (auto* b = fo->GetComponent<FallingObjectBehaviour>()) RemoveFallingObject(b);
    }
    // Keeps only who captured, in order; an id appears once for each capture.
    void ProcessCapture(FallingObjectBehaviour*, int vorlId) override { captures.push_back(vorlId); }
    void ProcessKill(int, int) override {}
    void SetStarted(bool v) { _hasGameStarted = v; }
    void SetEnded(bool v) { _hasGameEnded = v; }
    void Add(Vorl* v, bool user) {
        if (user) SetCurrentVorl(v);
        AddVorl(v);
    }
    std::vector<int> captures;
};

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        // Undoes tuning changed by an earlier test.
        Tuning::Defaults() = TuningSet();
        BaseGameManager::Instance.Reset();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(1234);
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        engine::Log::SetConsole(true);
    }

    FallingObjectBehaviour* AddObject(const engine::Vector3& at, int botSize = 1, const std::string& tag = "") {
        engine::GameObject* go = engine::GameObject::Create("Object");
        go->transform()->set_position(at);
        auto* fo = go->AddComponent<FallingObject>();
        fo->SetBotSizeRequired(botSize);
        fo->SetSizeRequired(botSize);
        if (!tag.empty()) fo->SetObjectTags({tag});
        // This component is not added here but by RegisterFallingObject, so the result depends on
        // the object having registered with the manager.
        return go->GetComponent<FallingObjectBehaviour>();
    }

    // A vorl at a place and level; a bot when T is a bot level.
    template <class T = void>
    Vorl* AddVorl(const engine::Vector3& at, int level, bool user = false) {
        // With T left as void the vorl gets no bot component, which is how the user is made.
        engine::GameObject* go = engine::GameObject::Create(user ? "Player Local" : "Bot");
        go->transform()->set_position(at);
        Vorl* v = go->AddComponent<Vorl>();
        v->SetIsLocalPlayer(user);
        // Ids count from 0 in the order of adding, shared by user and bots.
        v->SetPlayerId(next++);
        if constexpr (!std::is_void_v<T>) go->AddComponent<T>();
        v->SetLevel(level);
        manager->Add(v, user);
        return v;
    }

    template <class T>
    T* Bot(Vorl* v) { return v->GetComponent<T>(); }

    static void Frames(int n) {
        // Each frame is a thirtieth of a second, so Frames(30) advances one second.
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
    static float Now() { return engine::Time::time(); }

    // Created in SetUp and owned by its game object, not by the fixture.
    BotTestManager* manager = nullptr;
    int next = 0;
};
