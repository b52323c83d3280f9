/*
 * Gives widget tests a fresh canvas, with the log counts cleared first and one frame run so that
 * set-up is finished before the test body. Afterwards the time scale returns to 1 ahead of the
 * base clean-up.
 */
#pragma once
// Shared set-up of the interface-kit tests: a pixel canvas on a 540 x 960 screen.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine/ui/UIFixture.h"

class WidgetTest : public UITest {
protected:
    void BeforeEach() override {
        UITest::BeforeEach();
        engine::Log::ResetCounts();
        canvas = PixelCanvas();
        Frames(1);
    }
    void AfterEach() override {
        engine::Time::set_timeScale(1);
        UITest::AfterEach();
    }
    engine::Image* MakeImage(const std::string& name, engine::Vector2 size = {200, 60}, engine::Vector2 at = {270, 480}) {
        engine::Image* i = engine::UI::CreateImage(name, canvas->transform(), engine::Sprite::White(),
                                                   engine::Color::white(), size);
        // Callers give screen pixels, while the position counts from the canvas centre: (270, 280)
        // becomes (0, -200).
        i->rectTransform()->set_anchoredPosition(at - engine::Vector2(270, 480));
        return i;
    }
    static engine::Vector2 WorldSize(engine::RectTransform* r) {
        // Corners 0 and 2 are diagonally opposite.
        engine::Vector3 c[4];
        r->GetWorldCorners(c);
        return {c[2].x - c[0].x, c[2].y - c[0].y};
    }
    engine::Canvas* canvas = nullptr;
};
