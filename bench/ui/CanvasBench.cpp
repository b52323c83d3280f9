// The canvas's per-frame cost with 500 interface elements: a scrolling list of 100 rows,
// each a horizontal layout of a background, an icon, two labels and a button image.
//   Layout+batch: one element moved per frame (layout rebuilt), everything batched.
//   Batch only:   nothing changed, the draw lists rebuilt from cached meshes.
//   Full rebuild: every graphic marked dirty (all meshes rebuilt, text included).
//   Bursts and pulses: a frame with five 20-icon currency bursts and 50 pulses on top.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "game/ui/QixPulse.h"

using namespace engine;

namespace {

struct Scene500 {
    Canvas* canvas = nullptr;
    std::vector<Graphic*> graphics;
    RectTransform* moving = nullptr;
};

Scene500 Build() {
    Log::SetConsole(false);
    FrameLoop::Reset();
    Screen::Reset();
    Scene500 s;
    s.canvas = UI::CreateCanvas("Canvas");
    Image* view = UI::CreateImage("View", s.canvas->transform(), nullptr, {0, 0, 0, 0.3f}, {500, 900});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = UI::CreateRect("Content", view->transform(), {500, 0});
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 4;
    list->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    s.graphics.push_back(view);
    auto icon = Sprite::Circle(48);
    auto panel = Sprite::RoundedRect(64, 16);
    for (int i = 0; i < 100; ++i) {
        Image* row = UI::CreateImage("Row", content->transform(), panel, {1, 1, 1, 0.9f}, {500, 60});
        row->set_type(Image::Type::Sliced);
        auto* le = row->gameObject()->AddComponent<LayoutElement>();
        le->set_preferredHeight(60);
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->padding = {8, 8, 6, 6};
        h->spacing = 6;
        h->childForceExpandWidth = false;
        s.graphics.push_back(row);
        s.graphics.push_back(UI::CreateImage("Icon", row->transform(), icon, Color::yellow(), {48, 48}));
        s.graphics.push_back(UI::CreateText("Name", row->transform(), "Player " + std::to_string(i), 22, Color::black(), {200, 48}));
        s.graphics.push_back(UI::CreateText("Score", row->transform(), std::to_string(i * 137) + " pts", 20, Color::gray(), {120, 48}));
        s.graphics.push_back(UI::CreateImage("Badge", row->transform(), icon, Color::green(), {40, 40}));
    }
    s.moving = s.graphics[1]->rectTransform();
    FrameLoop::RunFrame(1.0 / 30);
    UIDrawList warm;
    s.canvas->BuildDrawList(warm);
    return s;
}

void BM_CanvasLayoutAndBatch(benchmark::State& state) {
    Scene500 s = Build();
    UIDrawList list;
    float x = 0;
    for (auto _ : state) {
        // Something changes size every frame (a tween), so the layout is rebuilt.
        LayoutElement* le = s.moving->gameObject()->GetComponent<LayoutElement>();
        le->set_preferredHeight(60 + (x = x > 10 ? 0 : x + 1));
        Canvas::ForceUpdateCanvases();
        s.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(s.graphics.size());
    state.counters["commands"] = double(list.commands.size());
    state.counters["vertices"] = double(list.vertices.size());
}
BENCHMARK(BM_CanvasLayoutAndBatch)->Unit(benchmark::kMicrosecond);

void BM_CanvasBatchOnly(benchmark::State& state) {
    Scene500 s = Build();
    UIDrawList list;
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        s.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(s.graphics.size());
}
BENCHMARK(BM_CanvasBatchOnly)->Unit(benchmark::kMicrosecond);

void BM_CanvasFullRebuild(benchmark::State& state) {
    Scene500 s = Build();
    UIDrawList list;
    for (auto _ : state) {
        for (Graphic* g : s.graphics) g->SetVerticesDirty();
        RectTransform::BumpLayoutVersion();
        Canvas::ForceUpdateCanvases();
        s.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(s.graphics.size());
}
BENCHMARK(BM_CanvasFullRebuild)->Unit(benchmark::kMicrosecond);

// A headless frame of the same screen: input, event system, layout (no drawing).
void BM_HeadlessFrameWithCanvas(benchmark::State& state) {
    Scene500 s = Build();
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 30);
    state.counters["elements"] = double(s.graphics.size());
}
BENCHMARK(BM_HeadlessFrameWithCanvas)->Unit(benchmark::kMicrosecond);

// The same screen with the interface kit animating over it: five 20-icon currency bursts in
// flight and 50 pulsing icons; a frame runs their steps and tweens, then batches the canvas.
void BM_CanvasFrameWithBurstsAndPulses(benchmark::State& state) {
    Scene500 s = Build();
    std::vector<Quobix::UI::QixCurrencyExplosion*> bursts;
    auto* from = UI::CreateRect("From", s.canvas->transform(), {40, 40});
    auto* to = UI::CreateRect("To", s.canvas->transform(), {40, 40});
    to->set_anchoredPosition({200, 400});
    for (int i = 0; i < 5; ++i) {
        auto* r = UI::CreateRect("Burst", s.canvas->transform());
        r->Stretch();
        auto* b = r->gameObject()->AddComponent<Quobix::UI::QixCurrencyExplosion>();
        b->set_sprite(Sprite::Circle());
        b->raycastTarget = false;
        b->collectInterval = 0.05f;
        bursts.push_back(b);
    }
    for (int i = 0; i < 50; ++i) {
        Image* icon = UI::CreateImage("Pulse", s.canvas->transform(), Sprite::Circle(), Color::white(), {40, 40});
        icon->rectTransform()->set_anchoredPosition({-220.f + 9 * i, -400.f + 16 * i});
        icon->gameObject()->AddComponent<Quobix::UI::QixPulse>();
    }
    UIDrawList list;
    int frame = 0;
    for (auto _ : state) {
        // Every burst restarts once it has had time to land, so icons are always in flight.
        if (frame++ % 60 == 0)
            for (auto* b : bursts) b->Trigger(20, from, to);
        FrameLoop::RunFrame(1.0 / 30);
        s.canvas->BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = double(list.vertices.size());
}
BENCHMARK(BM_CanvasFrameWithBurstsAndPulses)->Unit(benchmark::kMicrosecond);

}  // namespace
