/*
 * Gathers the engine headers used by the core tests and provides one journal per program, which
 * keeps its entries until a test clears it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineTest.h"


// Shared call journal for the lifecycle tests.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
