#pragma once
// Every test starts from an empty world, a fresh clock and an empty data folder.
#include <gtest/gtest.h>

#include "tests/support/TestDataDir.h"
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"

class FoundationTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        dir = FreshTestDataDir("vorl-foundation");
        engine::Application::set_persistentDataPath(dir);
        engine::PlayerPrefs::Open(dir);
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        engine::Log::SetConsole(true);
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
    std::string PathOf(const std::string& file) const { return dir + "/" + file; }
};
