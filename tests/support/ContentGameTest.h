#pragma once
// The shipped game on a fresh persistent-data folder: the content folder as the data path
// and its build list registered, headless or windowed; the mode choice is undone after.
// A test seeds, configures the mode and loads scene 0 itself.
#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "game/match/modes/ModeLauncher.h"
#include "tests/support/DataDirTest.h"

class ContentGameTest : public DataDirTest {
protected:
    explicit ContentGameTest(bool headless = true) : DataDirTest("vorl-content"), _headless(headless) {}

    void BeforeEach() override {
        DataDirTest::BeforeEach();
        engine::Application::set_isHeadless(_headless);
        engine::Application::set_dataPath(content::ContentDir());
        content::RegisterBuildList();
    }
    void AfterEach() override {
        ModeLauncher::Reset();
        DataDirTest::AfterEach();
    }

private:
    bool _headless;
};
