/*
 * Keeps the panel's state in a few fields, which Refresh copies to the scene objects. The event
 * methods change the fields first and call Refresh last; a change without it would not be seen.
 * Show reads from the tuning which power modes are enabled, and the last trigger tells which one
 * is running.
 */
#include "game/foundation/Tuning.h"
#include "game/match/UIFrenzyPanel.h"

#include "engine/ui/Image.h"
#include "game/foundation/ABTestLoader.h"
#include "game/match/UIRawImageTextureOffsetAnim.h"

using namespace engine;

void UIFrenzyPanel::Refresh() {
    for (KillItem& item : frenzyKillListItems) {
        if (item.root) item.root->SetActive(item.IsVisible);
        if (item.mark) item.mark->set_color(item.killed ? killedColor : emptyColor);
    }
    // One string holds the trigger, so at most one mode object is active, and starting a chase
    // hides a running frenzy's object.
    const bool frenzyRunning = lastTrigger == "StartFrenzy";
    const bool chaseRunning = lastTrigger == "StartChase";
    if (frenzyModeObject) frenzyModeObject->SetActive(IsFrenzyMode && frenzyRunning);
    if (chaseModeObject) chaseModeObject->SetActive(IsChaseMode && chaseRunning);
}

// Either way the marks are emptied, so the next streak starts from nothing.
void UIFrenzyPanel::SetItemsVisible(bool visible) {
    for (KillItem& item : frenzyKillListItems) {
        item.IsVisible = visible;
        item.killed = false;
    }
}

void UIFrenzyPanel::Show() {
    const BlackVorlConfig& power = Tuning::Get<BlackVorlConfig>();
    IsFrenzyMode = power.FrenzyModeEnabled;
    IsChaseMode = power.ChaseModeEnabled;
    if (IsFrenzyMode) SetItemsVisible(true);
    Refresh();
}

// Unlike Show, this hides the marks even when frenzy mode is enabled.
void UIFrenzyPanel::CheatFrenzyMode() {
    const BlackVorlConfig& power = Tuning::Get<BlackVorlConfig>();
    IsFrenzyMode = power.FrenzyModeEnabled;
    IsChaseMode = power.ChaseModeEnabled;
    SetItemsVisible(false);
    Refresh();
}

void UIFrenzyPanel::OnKilledOpponent(int frenzyKillStreak) {
    // Streaks count from 1 and items from 0. With three items a streak of 3 fills the last, while
    // 0 or 4 is ignored.
    const int i = frenzyKillStreak - 1;
    if (i < 0 || i >= static_cast<int>(frenzyKillListItems.size())) return;
    frenzyKillListItems[i].killed = true;
    Refresh();
}

void UIFrenzyPanel::SetFillAmount(float fillAmount) {
    if (frenzyBarFill) frenzyBarFill->fillAmount = fillAmount;
}

void UIFrenzyPanel::OnStartFrenzyMode() {
    SetItemsVisible(false);
    lastTrigger = "StartFrenzy";
    Refresh();
}

void UIFrenzyPanel::OnEndFrenzyMode() {
    lastTrigger = "EndFrenzy";
    SetItemsVisible(true);
    Refresh();
}

// The kill marks are left alone, so progress toward a frenzy survives a chase.
void UIFrenzyPanel::OnStartChaseMode() {
    lastTrigger = "StartChase";
    Refresh();
}

void UIFrenzyPanel::OnEndChaseMode() {
    lastTrigger = "EndChase";
    Refresh();
}
