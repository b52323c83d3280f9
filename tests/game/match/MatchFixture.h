/*
 * Puts the process-wide state that match tests share back to its defaults both before and after a
 * test, so that scenes, tuning or a manager left behind cannot leak into the next one. Time then
 * advances by hand, in fixed steps.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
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
    // At the default step 30 frames make one second, so Frames(100) covers about 3.33 s.
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
};
