/*
 * Decides from one stored time whether a return counts as another day played. Start, focus gain
 * and resume all end in CheckDailyReward, which reads the time, compares it with now and then
 * overwrites it, so a check measures only from the last stamp.
 */
#include "game/home/PassiveDailyCheck.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Links.h"
#include "game/home/AchievementKeys.h"
#include "game/home/AchievementManager.h"
#include "game/home/StoredDate.h"

void PassiveDailyCheck::Awake() {
    if (!Instance.Keep(this)) return;
    // The first check runs before any home scene: the counters must be reachable.
    AchievementManager::Link();
}

void PassiveDailyCheck::Start() {
    if (Instance.get() == this) StartCoroutine(FirstCheck());
}

engine::Routine PassiveDailyCheck::FirstCheck() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    CheckDailyReward();
}

void PassiveDailyCheck::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) CheckDailyReward();
}

void PassiveDailyCheck::OnApplicationPause(bool paused) {
    if (!paused) CheckDailyReward();
}

void PassiveDailyCheck::OnApplicationQuit() { SetLastTimeAsNow(); }

void PassiveDailyCheck::CheckDailyReward() {
    const auto last = StoredDate::Read(PLAYER_PREFS_LAST_CONNECTION, "PassiveDailyCheck");
    // The comparison is strict and adds one however long the gap: 25 hours or five days give 1, 20
    // hours give nothing. Without a readable time nothing is added, and the stamp below starts the
    // measure.
    if (last && last->AddDays(1) < engine::DateTime::UtcNow())
        Links::AchievementManager->IncrementPersistentData(AchievementKeys::DaysPlayed, 1);
    SetLastTimeAsNow();
}

engine::DateTime PassiveDailyCheck::GetLastTime() {
    return StoredDate::Read(PLAYER_PREFS_LAST_CONNECTION, "PassiveDailyCheck").value_or(engine::DateTime::UtcNow());
}

void PassiveDailyCheck::SetLastTimeAsNow() {
    engine::PlayerPrefs::SetString(PLAYER_PREFS_LAST_CONNECTION, StoredDate::NowText());
}
