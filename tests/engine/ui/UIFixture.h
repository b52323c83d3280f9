#pragma once
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuilder.h"
#include "tests/support/EngineTest.h"

// An empty world, a 540 x 960 screen, no pending input.
class UITest : public EngineTest {
protected:
    void BeforeEach() override { ResetInput(); }
    void AfterEach() override { ResetInput(); }
    static void ResetInput() {
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
    }
    // A canvas whose units are screen pixels.
    static engine::Canvas* PixelCanvas() {
        auto* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Canvas>();
    }
    static void Tap(const engine::Vector2& p) {
        engine::Input::InjectPointerDown(p);
        engine::Input::InjectPointerUp(p);
        Frames(2);
    }
};
