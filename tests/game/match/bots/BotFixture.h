/*
 * Sets up a started match whose state changes only as the test asks, and fills it with objects and
 * vorls. BeforeEach must run before the Add helpers, because vorls are handed to the manager it
 * creates. Tests that rebuild the world inside a loop must assign a new manager to the same member
 * before they add vorls.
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
#include "tests/game/match/MatchFixture.h"
#include "tests/support/RecordingGameManager.h"

class BotTestManager : public RecordingGameManager {
public:
    // Emptied so that no fixed step of the manager's own interferes with the flags a test sets.
    void FixedUpdate() override {}
    void SetStarted(bool v) { _hasGameStarted = v; }
    void SetEnded(bool v) { _hasGameEnded = v; }
    // The user is made the current vorl before it joins the list. List order follows the order of
    // these calls.
    void Add(Vorl* v, bool user) {
        if (user) SetCurrentVorl(v);
        AddVorl(v);
    }
};

class BotTest : public MatchTest {
protected:
    void BeforeEach() override {
        MatchTest::BeforeEach();
        // A fixed seed makes the bots' random picks repeat from run to run.
        engine::Random::InitState(1234);
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
    }

    FallingObjectBehaviour* AddObject(const engine::Vector3& at, int botSize = 1, const std::string& tag = "") {
        engine::GameObject* go = engine::GameObject::Create("Object");
        go->transform()->set_position(at);
        auto* fo = go->AddComponent<FallingObject>();
        // Both requirements get the same number, so an object a bot may aim at is also one of
        // matching size to swallow.
        fo->SetBotSizeRequired(botSize);
        fo->SetSizeRequired(botSize);
        if (!tag.empty()) fo->SetObjectTags({tag});
        return go->GetComponent<FallingObjectBehaviour>();
    }

    // A vorl at a place and level; a bot when T is a bot level.
    template <class T = void>
    Vorl* AddVorl(const engine::Vector3& at, int level, bool user = false) {
        engine::GameObject* go = engine::GameObject::Create(user ? "Player Local" : "Bot");
        go->transform()->set_position(at);
        Vorl* v = go->AddComponent<Vorl>();
        v->SetIsLocalPlayer(user);
        v->SetPlayerId(next++);
        // With the default void no controller is added, and the caller can attach one chosen at
        // run time.
        if constexpr (!std::is_void_v<T>) go->AddComponent<T>();
        v->SetLevel(level);
        manager->Add(v, user);
        return v;
    }

    template <class T>
    T* Bot(Vorl* v) { return v->GetComponent<T>(); }

    static float Now() { return engine::Time::time(); }

    BotTestManager* manager = nullptr;
    // The first vorl gets id 0; the counter goes on when a test replaces the manager.
    int next = 0;
};
