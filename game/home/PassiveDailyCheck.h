#pragma once
// Adds a day to the days-played counter when the player comes back after more than a
// day away. Checked two frames after it starts, on every focus gain and resume; the time
// of the check is kept in "LastConnection" (ISO 8601, UTC), and again at quit.
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"

class PassiveDailyCheck : public engine::MonoBehaviour {
public:
    static constexpr const char* PLAYER_PREFS_LAST_CONNECTION = "LastConnection";

    // One per run, on an object kept across scene loads.
    static inline engine::Singleton<PassiveDailyCheck> Instance;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void CheckDailyReward();
    // The stored time of the last check; now when there is none or it is not a date.
    engine::DateTime GetLastTime();
    void SetLastTimeAsNow();

private:
    engine::Routine FirstCheck();
};
