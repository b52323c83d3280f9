#pragma once
// Every test starts from an empty world, a fresh clock and an empty data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"
#include "tests/support/DataDirTest.h"

class FoundationTest : public DataDirTest {
protected:
    FoundationTest() : DataDirTest("vorl-foundation") {}
    std::string PathOf(const std::string& file) const { return dir + "/" + file; }
};
