#pragma once
// The engine reset plus an empty persistent-data folder of the test's own, with the
// player prefs opened on it and no binary prefs cached; the folder is removed after.
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestDataDir.h"

class DataDirTest : public EngineTest {
protected:
    explicit DataDirTest(std::string prefix) : _prefix(std::move(prefix)) {}

    std::string dir;
    void BeforeEach() override {
        dir = FreshTestDataDir(_prefix);
        engine::Application::set_persistentDataPath(dir);
        engine::PlayerPrefs::Open(dir);
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
    }
    void AfterEach() override {
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }

private:
    std::string _prefix;
};
