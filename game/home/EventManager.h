#pragma once
// The live events switched on for this run (registered by name from the flat
// configuration's "active_event") and the treasure event's two counters. Nothing is on
// unless the general tuning record enables live-operation features.
#include <string>
#include <vector>

namespace Quobix::Events {

class EventManager {
public:
    static void AddEvent(const std::string& eventName);
    static void RemoveEvent(const std::string& eventName);
    // Ignores case; false while live-operation features are off.
    static bool HasEvent(const std::string& eventName);
    // The active names, lower case, in the order added.
    static const std::vector<std::string>& Events();

    // Bonus points on the event track, and points won but not yet paid onto it. Reading
    // gives 0 while live-operation features are off.
    static int BonusPoints();
    static void SetBonusPoints(int value);
    static int HeldBonusPoints();
    static void SetHeldBonusPoints(int value);

    // Fills the registry's late link.
    static void Link();
    // Forgets the events (tests).
    static void Reset();
};

}  // namespace Quobix::Events
