/*
 * Holds the state of the A/B debug window and draws it with Dear ImGui. Show refreshes the texts
 * and, the first time, builds one page per test and the cheat rows; Update keeps the ad texts
 * current while the window is visible. DrawABTestSwitcherWindow draws that state and sends clicks
 * to the stored callbacks. A picked group travels through PlayerPrefs: its button writes the name,
 * and the next Show reads it back through ABTestController.
 */
#include "game/tools/ABTestSwitcherWindow.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/home/SkinManager.h"
#include "kit/Kit.h"

namespace Quobix::Tools {

using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

void ABTestScrollView::FillPanel(const ABTest& test) {
    for (const auto& group : test._tests) {
        // The callback captures its own copy of the name, so it does not depend on the test list
        // staying alive.
        const std::string name = group.TestName;
        // The pick is stored, not saved at once, and the texts change at the next Show.
        _buttons.push_back({name, [name] { engine::PlayerPrefs::SetString(ABTestController::OVERRIDE_KEY, name); }, true});
    }
    _header = test.Title;
}

void ABTestSwitcherWindow::Start() {
    if (removeBeforeFirstFrame) engine::GameObject::Destroy(gameObject());
}

void ABTestSwitcherWindow::Show(const std::string& /*callerFilePath*/) {
    // A key that was never written reads as 0 and so shows as ERROR, like any value other than 1
    // and 2.
    const int state = BinaryPrefs::GetInt(ABTestLoader::CONFIGS_LOADED_KEY, 0);
    if (state == 2) {
        ConfigLoaded = engine::Color(0, 0, 1, 1);
        ConfigLoadedText = "LOADED CACHE";
    } else if (state == 1) {
        ConfigLoaded = engine::Color(0, 1, 0, 1);
        ConfigLoadedText = "LOADED";
    } else {
        ConfigLoaded = engine::Color(1, 0, 0, 1);
        ConfigLoadedText = "ERROR";
    }
    auto uid = ABTestController::Instance ? ABTestController::Instance->GetUID() : std::nullopt;
    DebugUUID = uid && !uid->empty() ? *uid : "NONE";
    // Read without the controller instance, so the window can show a picked name while the UUID is
    // NONE, for example when no group has that name.
    auto cohort = ABTestController::Cohort();
    testName = cohort && !cohort->empty() ? *cohort : "NONE";
    // Must come before the refresh loop: the cheat rows do not exist until Initialize has run, and
    // the first Show would leave their amounts unread.
    if (!initialized) Initialize();
    for (auto& c : Cheats)
        if (c->refreshAction) c->refreshAction();
    _visible = true;
}

void ABTestSwitcherWindow::Update() {
    if (!_visible) return;
    auto word = [](bool b) { return std::string(b ? "True" : "False"); };
    // Asked again on each update, because ads can become available or run out while the window is
    // open.
    RVFSText = "RV = " + word(KitCalls::IsRewardedVideoAvailable()) + " , FS = " +
               word(KitCalls::IsInterstitialAvailable());
    BannerText = "BANNER = " + word(kit::Kit::IsBannerAvailable());
}

void ABTestSwitcherWindow::Initialize() {
    // The pages are built once, from the tests that the controller holds at the first Show; tests
    // added to it afterwards get no page.
    initialized = true;
    if (ABTestController::Instance)
        for (const auto& test : ABTestController::Instance->_abTest._tests) {
            auto page = std::make_unique<ABTestScrollView>();
            page->FillPanel(test);
            Screens.push_back(std::move(page));
        }
    UpdatePanels();
    SetupCheats();
}

void ABTestSwitcherWindow::UpdatePanels() {
    // At most one page is active, the one at index, and the drawing code skips the rest.
    for (size_t i = 0; i < Screens.size(); ++i) Screens[i]->active = static_cast<int>(i) == index;
}

void ABTestSwitcherWindow::GoLeft() {
    --index;
    // Wraps to the last page: with three pages, 0 goes to -1 and then to 2. With no pages it stays
    // -1, which matches nothing in UpdatePanels.
    if (index < 0) index = static_cast<int>(Screens.size()) - 1;
    UpdatePanels();
}

void ABTestSwitcherWindow::GoRight() {
    ++index;
    // Wraps to the first page: with three pages, 2 goes to 3 and then to 0. With no pages it also
    // returns to 0.
    if (index >= static_cast<int>(Screens.size())) index = 0;
    UpdatePanels();
}

void ABTestSwitcherWindow::SetupCheats() {
    // Builds one cheat row from three callbacks: lower, raise and read back. The panel lives on
    // the heap, so the bare pointer captured below stays valid when Cheats grows and its
    // unique_ptr moves.
    auto row = [this](const char* name, std::function<void()> minus, std::function<void()> add,
                      std::function<void(CheatPanel&)> refresh) {
        auto panel = std::make_unique<CheatPanel>();
        CheatPanel* p = panel.get();
        panel->FillIn(name);
        panel->refreshAction = [p, refresh] { refresh(*p); };
        // Each action reads the value back after changing it, so the row shows what the game now
        // holds and not what was asked for.
        panel->minusAction = [p, minus] {
            minus();
            p->refreshAction();
        };
        panel->addAction = [p, add] {
            add();
            p->refreshAction();
        };
        Cheats.push_back(std::move(panel));
    };
    // Without a RankManager the buttons do nothing and the row reads 0.
    row(
        "RANK", [] { if (RankManager::Instance) RankManager::Instance->ReduceRank(); },
        [] { if (RankManager::Instance) RankManager::Instance->IncreaseRank(); },
        [](CheatPanel& p) { p.UpdateAmount(RankManager::Instance ? RankManager::Instance->CachedRank() : 0); });
    // Steps of 500 on the player's total mass: from 1200, minus asks for 700 and plus for 1700.
    row(
        "GOLD", [] { if (auto* d = PlayerData::Instance()) d->SetTotalMass(d->TotalMass() - 500); },
        [] { if (auto* d = PlayerData::Instance()) d->SetTotalMass(d->TotalMass() + 500); },
        [](CheatPanel& p) { p.UpdateAmount(PlayerData::Instance() ? PlayerData::Instance()->TotalMass() : 0); });
    // Skins are locked or unlocked all together, so there is no count to read back and the refresh
    // passes a fixed -1.
    row(
        "SKINS", [] { if (SkinManager::Instance) SkinManager::Instance->LockAllSkins(); },
        [] { if (SkinManager::Instance) SkinManager::Instance->UnlockAllSkins(); },
        [](CheatPanel& p) { p.UpdateAmount(-1); });
}

void DrawABTestSwitcherWindow(ABTestSwitcherWindow& w) {
    if (!w.visible()) return;
    // Inside the screen, whatever its shape.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // FirstUseEver sets only the starting place and size, so a window that the tester moved stays
    // where it was put. On a 1000 by 800 screen it starts at 100, 80 and measures 800 by 400.
    ImGui::SetNextWindowPos(ImVec2(screen.x * 0.1f, screen.y * 0.1f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screen.x * 0.8f, screen.y * 0.5f), ImGuiCond_FirstUseEver);
    bool open = true;
    // Begin returns false when the window is collapsed, so the contents are skipped, but End must
    // still be called. The close button sets open to false, which is acted on after End.
    if (ImGui::Begin("A/B tests", &open)) {
        const auto& c = w.ConfigLoaded;
        // A lamp and not a control: its click result is ignored. The part after ## is an ID and is
        // not shown.
        ImGui::ColorButton("##loaded", ImVec4(c.r, c.g, c.b, c.a), ImGuiColorEditFlags_NoTooltip, ImVec2(18, 18));
        ImGui::SameLine();
        ImGui::TextUnformatted(w.ConfigLoadedText.c_str());
        ImGui::Text("UUID: %s", w.DebugUUID.c_str());
        ImGui::Text("Cohort: %s", w.testName.c_str());
        ImGui::TextUnformatted(w.RVFSText.c_str());
        ImGui::TextUnformatted(w.BannerText.c_str());
        ImGui::Separator();
        // The arrows are handled before the page loop, so the newly chosen page is already drawn
        // in this frame.
        if (ImGui::ArrowButton("##left", ImGuiDir_Left)) w.GoLeft();
        ImGui::SameLine();
        if (ImGui::ArrowButton("##right", ImGuiDir_Right)) w.GoRight();
        for (auto& page : w.Screens) {
            if (!page->active) continue;
            ImGui::SameLine();
            ImGui::TextUnformatted(page->_header.c_str());
            for (size_t i = 0; i < page->_buttons.size(); ++i) {
                auto& b = page->_buttons[i];
                if (!b.active) continue;
                // ImGui tells widgets apart by label and ID stack, so without the index two groups
                // of the same name would clash.
                ImGui::PushID(static_cast<int>(i));
                // A width of -1 stretches the button to the right edge of the window.
                if (ImGui::Button(b.label.c_str(), ImVec2(-1, 0)) && b.onClick) b.onClick();
                ImGui::PopID();
            }
        }
        ImGui::Separator();
        for (size_t i = 0; i < w.Cheats.size(); ++i) {
            auto& row = *w.Cheats[i];
            // Each row has the same "-" and "+" labels, so the row's number keeps them apart.
            // Starting at 100 sets these IDs off from the group buttons, which count from 0.
            ImGui::PushID(static_cast<int>(100 + i));
            ImGui::Text("%-6s %s", row.panelname.c_str(), row.panelAmount.c_str());
            // Starts the buttons 110 from the right edge: two of 40 each, with 30 left for the gap
            // and the margin. In a window 800 wide that is 690.
            ImGui::SameLine(ImGui::GetWindowWidth() - 110);
            if (ImGui::Button("-", ImVec2(40, 0))) row.MinusCallback();
            ImGui::SameLine();
            if (ImGui::Button("+", ImVec2(40, 0))) row.AddCallBack();
            ImGui::PopID();
        }
    }
    ImGui::End();
    if (!open) w.CloseClick();
}

}  // namespace Quobix::Tools
