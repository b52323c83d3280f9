#pragma once
// The skin catalogue: the skin records in their fixed order (the order of the home
// carousel and of the currency variant's unlocks) and the ways a locked skin becomes
// unlocked: an achievement, the currency variant's running total of collected mass,
// a prize-wheel slice, a live-event milestone, and the developer cheats.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/home/SkinParameters.h"

class SkinManager : public engine::MonoBehaviour {
public:
    using EventName = SkinParameters::EventName;
    static constexpr const char* CURRENT_UNLOCKED_INDEX_KEY = "Curent_Skin_Index_Unlocked";
    static constexpr double PRICE_OUTSIDE_LIST = 100;

    // The catalogue that was created last, while its scene stands.
    static inline engine::Singleton<SkinManager> Instance;

    std::vector<std::shared_ptr<SkinParameters>> Skins;

    void Awake() override;
    void OnDestroy() override;
    // Currency variant: unlocks every skin whose price the total has strictly passed.
    void Start() override;

    SkinParameters* GetSkinWithIndex(int index) const;
    SkinParameters* GetNextSkin() const;
    double CurrentSkinPrice() const;
    double PreviousSkinPrice() const;
    static int CurrentUnlockedIndex();
    static void SetCurrentUnlockedIndex(int value);
    void UnlockNextSkin();
    void UnlockSkinWithAchievement(int index, const std::string& v, int amount);
    void RegisterSkinUse(int index);
    void LockAllSkins();
    void UnlockAllSkins();
};
