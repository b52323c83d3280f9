/*
 * Sets up the developer tools and makes each reachable by function key, by named action or both.
 * Awake builds the cheats, frame display, config console and A/B test objects and registers the
 * actions; OnDestroy undoes this. Each tool keeps its own shown state, and SyncWindows, called
 * each frame and after the console and A/B toggles, adds or removes the matching ImGui window. The
 * cheats window is the exception: its window id is its state.
 */
#include "game/tools/DebugManager.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/DevGui.h"
#include "game/match/BaseGameManager.h"
#include "game/tools/ABTestController.h"
#include "game/tools/ABTestSwitcherWindow.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/ConfigModelConsole.h"
#include "game/tools/DevActions.h"
#include "game/tools/FPSDisplay.h"

namespace Quobix::Tools {

namespace {
// The next option of a dropdown, wrapping; false when it has none.
bool Next(Config::ConsoleDropdown& d) {
    // An empty list must be turned away first, as the modulo below would divide by zero. With
    // three options, selection 2 goes on to 0.
    if (d.options.empty() || !d.interactable) return false;
    d.value = (d.value + 1) % static_cast<int>(d.options.size());
    return true;
}
}  // namespace

void DebugManager::Awake() {
    if (!Instance.Keep(this)) return;  // a second root destroys itself
    _cheats = gameObject()->AddComponent<CheatsManager>();
    _fps = gameObject()->AddComponent<FPSDisplay>();
    // The frame display starts hidden until ToggleFPS enables it.
    _fps->set_enabled(false);
    _console = gameObject()->AddComponent<Config::ConfigModelConsole>();

    auto* controller = engine::GameObject::Create("ABTestController")->AddComponent<ABTestController>();
    controller->_abTest = ABTestSettings::LoadShipped();
    _abTest = controller;
    auto* window = engine::GameObject::Create("ABTestSwitcherWindow")->AddComponent<ABTestSwitcherWindow>();
    window->removeBeforeFirstFrame = false;  // the developer tools keep it
    engine::GameObject::DontDestroyOnLoad(window->gameObject());
    _abWindow = window;

    // Registers an action and remembers its name. The functions hold plain pointers to this
    // manager or its console, so OnDestroy must be able to unregister every one.
    auto add = [this](const std::string& name, std::function<void()> fn) {
        DevActions::Register(name, std::move(fn));
        _actions.push_back(name);
    };
    add("Cheats.KillYourself", [this] { _cheats->KillYourself(); });
    add("Cheats.MaxSize", [this] { _cheats->MaxSize(); });
    add("Cheats.MinSize", [this] { _cheats->MinSize(); });
    add("Cheats.FinishGame", [this] { _cheats->FinishGame(); });
    add("Cheats.StartBlackVorl", [this] { _cheats->StartBlackVorl(); });
    add("DebugManager.Console", [this] { ToggleConsole(); });
    add("DebugManager.ABTest", [this] { ToggleABTest(); });
    add("DebugManager.Cheats", [this] { ToggleCheats(); });
    add("DebugManager.FPSDisplay", [this] { ToggleFPS(); });

    Config::ConfigModelConsole* c = _console;
    add("ConfigModelConsole.Open", [c] { c->Open(); });
    add("ConfigModelConsole.Close", [c] { c->Close(); });
    add("ConfigModelConsole.Refresh", [c] { c->OnRefreshButtonClick(); });
    add("ConfigModelConsole.Import", [c] { c->OnImportButtonClick(); });
    add("ConfigModelConsole.Upload", [c] { c->OnUploadButtonClick(); });
    add("ConfigModelConsole.AddField", [c] { c->OnAddFieldButtonClick(); });
    // The console window draws rows from the back of the list, so back() is the row seen at the
    // top.
    add("ConfigModelConsole.RemoveField", [c] {
        if (!c->fields.empty()) c->fields.back()->OnRemoveButtonClick();  // the top row
    });
    // Moves the selection without calling a handler, just as the console window does for this
    // dropdown.
    add("ConfigModelConsole.NextVariant", [c] { Next(c->variantDropdown); });
    add("ConfigModelConsole.NextModel", [c] {
        if (Next(c->modelDropdown)) c->OnModelDropdownValueChanged();
    });
    add("ConfigModelConsole.NextItem", [c] {
        if (Next(c->itemDropdown)) c->OnItemDropdownValueChanged();
    });
    add("ConfigModelConsole.NextProperty", [c] {
        if (Next(c->propertyDropdown)) c->OnPropertyDropdownValueChanged();
    });

    // The window is looked up on each run rather than captured, and the action does nothing when
    // there is none.
    add("ABTestSwitcherWindow.Show", [this] { if (auto* w = abTestWindow()) w->Show(); });
    add("ABTestSwitcherWindow.Close", [this] { if (auto* w = abTestWindow()) w->CloseClick(); });
    add("ABTestSwitcherWindow.GoLeft", [this] { if (auto* w = abTestWindow()) w->GoLeft(); });
    add("ABTestSwitcherWindow.GoRight", [this] { if (auto* w = abTestWindow()) w->GoRight(); });
    for (const char* row : {"RANK", "GOLD", "SKINS"}) {
        const std::string name = row;
        // Finds the row by name at the time of the call, because the rows may not exist when the
        // action is registered. An uninitialized window is initialized first, so the action works
        // before the window was ever shown. The name is captured by value since the lambda
        // outlives the loop.
        auto find = [this, name]() -> CheatPanel* {
            auto* w = abTestWindow();
            if (!w) return nullptr;
            if (!w->initialized) w->Initialize();
            for (auto& p : w->Cheats)
                if (p->panelname == name) return p.get();
            return nullptr;
        };
        add("ABTestSwitcherWindow." + name + ".Minus", [find] { if (auto* p = find()) p->MinusCallback(); });
        add("ABTestSwitcherWindow." + name + ".Add", [find] { if (auto* p = find()) p->AddCallBack(); });
    }
}

void DebugManager::OnDestroy() {
    // A second root leaves Awake before registering anything. Without this test its end would take
    // away the first one's instance and actions.
    if (Instance() != this) return;
    Instance.Clear(this);
    // An id of 0 means no window is open, so only live ones are removed.
    for (int* id : {&_cheatsWindow, &_consoleWindow, &_abWindowId})
        if (*id) {
            engine::DevGui::RemoveWindow(*id);
            *id = 0;
        }
    for (const auto& name : _actions) DevActions::Unregister(name);
    _actions.clear();
    // These two sit on objects of their own, so they do not go away with this one as its
    // components do.
    if (auto* w = abTestWindow()) engine::GameObject::Destroy(w->gameObject());
    if (auto* a = abTestController()) engine::GameObject::Destroy(a->gameObject());
}

ABTestSwitcherWindow* DebugManager::abTestWindow() const { return _abWindow.get(); }
ABTestController* DebugManager::abTestController() const { return _abTest.get(); }

std::vector<double>& DebugManager::MatchEnds() {
    // Allocated once and never freed, so the recorded times outlast any single manager and are
    // shared between them.
    static auto* ends = new std::vector<double>();
    return *ends;
}

void DebugManager::Update() {
    // An ended match stays ended for many frames. Remembering it in _endedMatch records its end
    // time once.
    if (BaseGameManager* match = BaseGameManager::Instance(); match && match->HasGameEnded() && match != _endedMatch) {
        _endedMatch = match;
        MatchEnds().push_back(engine::Time::time());
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) ToggleConsole();
    if (engine::Input::GetKeyDown(engine::KeyCode::F2)) ToggleABTest();
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) ToggleCheats();
    if (engine::Input::GetKeyDown(engine::KeyCode::F4)) ToggleFPS();
    // Runs every frame to catch tools that were shown or closed by other means than the toggles,
    // such as their own close button or an action.
    SyncWindows();
}

// Keeps one ImGui window per shown tool; a window closed by its own button goes too.
void DebugManager::SyncWindows() {
    const bool consoleShown = _console && _console->canvas;
    if (consoleShown && !_consoleWindow) {
        // The draw function holds a Ref and tests it on each call, so it draws nothing once the
        // console is gone.
        engine::Ref<Config::ConfigModelConsole> c(_console);
        _consoleWindow = engine::DevGui::AddWindow([c] {
            if (c) Config::DrawConfigModelConsole(*c);
        });
    } else if (!consoleShown && _consoleWindow) {
        engine::DevGui::RemoveWindow(_consoleWindow);
        _consoleWindow = 0;
    }
    // Same scheme as for the console, with visible() as the state to follow.
    const bool abShown = abTestWindow() && abTestWindow()->visible();
    if (abShown && !_abWindowId) {
        engine::Ref<ABTestSwitcherWindow> w = _abWindow;
        _abWindowId = engine::DevGui::AddWindow([w] {
            if (w) DrawABTestSwitcherWindow(*w);
        });
    } else if (!abShown && _abWindowId) {
        engine::DevGui::RemoveWindow(_abWindowId);
        _abWindowId = 0;
    }
}

void DebugManager::ToggleConsole() {
    if (!_console) return;
    if (_console->open) _console->Close();
    else _console->Open();
    // Syncing here lets the window follow at once instead of waiting for the next Update.
    SyncWindows();
}

void DebugManager::ToggleABTest() {
    auto* w = abTestWindow();
    if (!w) return;
    if (w->visible()) w->CloseClick();
    else w->Show();
    SyncWindows();
}

void DebugManager::ToggleCheats() {
    // A nonzero id means the window is open, so the second call closes it and clears the id for
    // the next.
    if (_cheatsWindow) {
        engine::DevGui::RemoveWindow(_cheatsWindow);
        _cheatsWindow = 0;
        return;
    }
    engine::Ref<DebugManager> self(this);
    _cheatsWindow = engine::DevGui::AddWindow([self] {
        if (self) self->DrawCheats();
    });
}

void DebugManager::ToggleFPS() { _fps->set_enabled(!_fps->enabled()); }

// Reports from the tools' own state, except for the cheats, which have only their window id.
std::vector<std::string> DebugManager::OpenWindows() const {
    std::vector<std::string> out;
    if (_console && _console->canvas) out.emplace_back("ConfigModelConsole");
    if (abTestWindow() && abTestWindow()->visible()) out.emplace_back("ABTestSwitcherWindow");
    if (_cheatsWindow) out.emplace_back("Cheats");
    if (_fps && _fps->enabled()) out.emplace_back("FPSDisplay");
    return out;
}

void DebugManager::DrawCheats() {
    ImGui::SetNextWindowPos(ImVec2(20, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260, 220), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Cheats")) {
        struct Button {
            const char* label;
            const char* action;
        } buttons[] = {{"Kill yourself", "Cheats.KillYourself"}, {"Max size", "Cheats.MaxSize"},
                       {"Min size", "Cheats.MinSize"},           {"Finish game", "Cheats.FinishGame"},
                       {"Start power mode", "Cheats.StartBlackVorl"}};
        // Buttons run the actions by name, so these strings must match the ones registered in
        // Awake. A width of -1 stretches each button to the window's right edge.
        for (const auto& b : buttons)
            if (ImGui::Button(b.label, ImVec2(-1, 0))) DevActions::Run(b.action);
    }
    ImGui::End();
}

}  // namespace Quobix::Tools
