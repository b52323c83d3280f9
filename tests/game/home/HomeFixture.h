#pragma once
// An empty world with its own data folder, and the boot scene's tuning holder so that
// the currency variant can be switched on.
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
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/BinaryPrefs.h"

class HomeTest : public ::testing::Test {
protected:
    std::string dir;
    ABTestLoader* loader = nullptr;

    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        dir = FreshTestDataDir("vorl-home");
        engine::Application::set_persistentDataPath(dir);
        engine::PlayerPrefs::Open(dir);
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
        loader = engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        engine::Log::SetConsole(true);
    }
    void UseCurrency(const std::string& prices) {
        loader->currencyConfig = CurrencyConfig();
        loader->currencyConfig.UseCurrency = true;
        loader->currencyConfig.SkinPricesString = prices;
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
};
