#pragma once
// An empty world with its own data folder, and the boot scene's tuning holder so that
// the currency variant can be switched on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/BinaryPrefs.h"
#include "tests/support/DataDirTest.h"

class HomeTest : public DataDirTest {
protected:
    HomeTest() : DataDirTest("vorl-home") {}
    ABTestLoader* loader = nullptr;

    void BeforeEach() override {
        DataDirTest::BeforeEach();
        loader = engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
    }
    void UseCurrency(const std::string& prices) {
        loader->currencyConfig = CurrencyConfig();
        loader->currencyConfig.UseCurrency = true;
        loader->currencyConfig.SkinPricesString = prices;
    }
};
