#pragma once
// Calls from the match core into the parts of the game built on top of it: the mode
// screens and in-match display, the offline gate, the home screen, the prize wheel,
// achievements, skins, extra-time offers and map extras. Each of those
// modules fills its entries when it starts; an entry left empty does nothing.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class Vorl;

struct MatchLinks {
    // Offline handling: actions run when the connection drops and comes back during a match.
    static inline std::function<void(std::function<void()> onDisconnect, std::function<void()> onReconnect)>
        registerToInGameDisconnection;
    // The user's death panel of the running mode's screen.
    static inline std::function<void(bool show)> showDeathPanel;
    // Skin banner for a newly collected animal (name, collected share after this one).
    static inline std::function<void(const std::string& animalName, float ratio)> showAnimalNotification;
    // Persistent achievement counters.
    static inline std::function<int(const std::string& counter)> getPersistentData;
    static inline std::function<void(const std::string& counter, int value)> setPersistentData;
    // One more match played with the user's skin.
    static inline std::function<void()> registerUserSkinUse;
    // Pays the prize wheel's cached results with a multiplier.
    static inline std::function<void(int multiplier)> rewardWheelResults;
    // Starts the event match at once from the match scene (the home screen's start routine).
    static inline std::function<void()> playEventMatch;
    // Whether the extra-time offer may show when the clock runs out.
    static inline std::function<bool()> shouldShowExtraTime;
    // Map extras: initialises the extras' manager with its view and the user's vorl.
    static inline std::function<void(engine::GameObject* manager, engine::GameObject* view, Vorl* user)> initExtra;
    // Flat configuration integer lookup: false when the key is absent.
    static inline std::function<bool(const std::string& key, int& value)> flatConfigInt;
};
