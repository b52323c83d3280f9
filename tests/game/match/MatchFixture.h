#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ProjectSettings.h"
#include "game/match/BaseGameManager.h"
#include "game/foundation/Tuning.h"
#include "tests/support/EngineTest.h"

// Every test starts from an empty world, a fresh clock and default tuning.
class MatchTest : public EngineTest {
protected:
    void BeforeEach() override { ResetMatch(); }
    void AfterEach() override { ResetMatch(); }
    static void ResetMatch() {
        Tuning::Defaults() = TuningSet();
        BaseGameManager::Instance.Reset();
    }
};

// A match test on real physics with the game's layers.
class MatchPhysicsTest : public MatchTest {
protected:
    void BeforeEach() override {
        MatchTest::BeforeEach();
        engine::Physics::Reset();
        ASSERT_TRUE(engine::ProjectSettings::LoadFromFile(std::string(VORL_SOURCE_DIR) +
                                                          "/content/settings/ProjectSettings.json"));
    }
    void AfterEach() override {
        MatchTest::AfterEach();
        engine::Physics::Reset();
        engine::ProjectSettings::ResetToDefaults();
    }
};
