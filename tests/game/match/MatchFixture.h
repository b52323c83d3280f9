#pragma once
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ProjectSettings.h"
#include "game/match/BaseGameManager.h"
#include "game/match/MatchTuning.h"

// Every test starts from an empty world, a fresh clock and default tuning.
class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        MatchTuning::Standing() = MatchTuning::Records();
        BaseGameManager::Instance.reset();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        MatchTuning::Standing() = MatchTuning::Records();
        BaseGameManager::Instance.reset();
        engine::Log::SetConsole(true);
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
};

// The same with fresh physics and the game's layers.
class MatchPhysicsTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        engine::Physics::Reset();
        ASSERT_TRUE(engine::ProjectSettings::LoadFromFile(std::string(VORL_SOURCE_DIR) +
                                                          "/content/settings/ProjectSettings.json"));
    }
    void TearDown() override {
        MatchTest::TearDown();
        engine::Physics::Reset();
        engine::ProjectSettings::ResetToDefaults();
    }
};
