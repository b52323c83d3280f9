#pragma once
// Joins the prize wheel to the game's data: fills the slices from the configuration
// model's wheel table, opens the wheel, records every result in one cache kept for the
// run, and pays the cached results on request with a multiplier (a skin unlocks, experience
// goes to the rank, event points are held for the live event's counter). Who pays and
// when is the openers' choice: the home pays when its wheel ends, a match on its way home
// or when its wheel ends.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace Quobix::Wheel {

class Wheel;

class WheelUtils {
public:
    static constexpr const char* TEXTURES = "Event/Textures/";
    static constexpr const char* XP_ICON = "xp_icon_0";
    static constexpr const char* VORL_ICON = "vorl_icon_0";

    // Fills and opens the wheel. False, with the reason logged, when it cannot open: no
    // wheel, no wheel table, or a missing picture. `opener` names the caller in the report
    // ("home", "eventMatch"); empty: taken from the header picture (shown after a match).
    static bool ShowWheel(Wheel* wheel, int spins, bool showHeaderImage, const std::string& opener = "");
    static bool IsResultCacheEmpty();
    static void ClearResultCache();
    static const std::vector<int>& ResultCache();
    static void OnWheelResult(Wheel* wheel, int rewardSliceIndex);
    static void OnWheelEnd(Wheel* wheel);
    // Pays every cached result once and empties the cache.
    static void RewardResultCache(int multiplier);

    // A picture under "Event/Textures/": none when the name is not a plain file name or no
    // such picture ships (each logged).
    static std::shared_ptr<engine::Sprite> LoadEventSprite(const std::string& name);
    // Pictures read from disk since the start (each opening reads a name once).
    static int SpriteLoads();

    // Fills the wheel's late links (the wheel service and the payment).
    static void Link();
    // Empties the cache and the handlers' book-keeping (tests).
    static void Reset();
};

}  // namespace Quobix::Wheel
