#pragma once
// The tuning records the match reads. They come from the run's ABTestLoader; a match
// run without one (tools, tests) reads a standing set made by the records' own
// constructors, so every reader sees defaults instead of failing.
#include "engine/core/Time.h"
#include "game/foundation/ABTestLoader.h"

namespace MatchTuning {

struct Records {
    GeneralConfig generalConfig;
    BlackVorlConfig blackVorlConfig;
    CatchUpConfig catchUpConfig;
    CurrencyConfig currencyConfig;
    ScoreConfig scoreConfig;
    ExtraTimeConfig extraTimeConfig;
    Records() { catchUpConfig.SetMultiplier(); }
};

// The run's loader. Found once and kept; while there is none (tools, tests, benchmarks)
// the lookup, which walks every object of the scenes, is retried only every
// RETRY_FRAMES frames so that a match without a loader does not pay it each frame.
inline constexpr int LOADER_RETRY_FRAMES = 30;
inline ABTestLoader* Loader() {
    static engine::Ref<ABTestLoader> cached;
    static int missedAt = 0;
    static bool missed = false;
    if (cached) return cached.get();
    const int frame = engine::Time::frameCount();
    // A reset clock (a new run of the frame loop) forgets the miss.
    if (missed && frame >= missedAt && frame - missedAt < LOADER_RETRY_FRAMES) return nullptr;
    cached = ABTestLoader::Instance();
    missed = !cached;
    missedAt = frame;
    return cached.get();
}

// The records used when no loader is in the scenes.
inline Records& Standing() {
    static Records r;
    return r;
}

inline const GeneralConfig& General() {
    ABTestLoader* l = Loader();
    return l ? l->generalConfig : Standing().generalConfig;
}
inline const BlackVorlConfig& BlackVorl() {
    ABTestLoader* l = Loader();
    return l ? l->blackVorlConfig : Standing().blackVorlConfig;
}
inline const CatchUpConfig& CatchUp() {
    ABTestLoader* l = Loader();
    return l ? l->catchUpConfig : Standing().catchUpConfig;
}
inline const CurrencyConfig& Currency() {
    ABTestLoader* l = Loader();
    return l ? l->currencyConfig : Standing().currencyConfig;
}
inline const ScoreConfig& Score() {
    ABTestLoader* l = Loader();
    return l ? l->scoreConfig : Standing().scoreConfig;
}
inline const ExtraTimeConfig& ExtraTime() {
    ABTestLoader* l = Loader();
    return l ? l->extraTimeConfig : Standing().extraTimeConfig;
}

}  // namespace MatchTuning
