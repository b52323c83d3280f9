/*
 * Keeps the list of active event names for this run in memory and two point counters in the player
 * preferences. Names are lowered before they are stored, removed or looked up, so case never
 * matters. With live operations off, adding does nothing and lookups and counter reads give false
 * or 0, while removing and the counter setters still work.
 */
#include "game/home/EventManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"

namespace Quobix::Events {
namespace {

const char* BONUS_KEY = "EVENT_BONUS_POINTS";
const char* HELD_KEY = "EVENT_HELD_BONUS_POINTS";

std::vector<std::string>& List() {
    // Allocated once and never freed, so the list stays usable during static destruction at exit.
    static auto* events = new std::vector<std::string>();
    return *events;
}

bool LiveOpsOn() { return Tuning::Get<GeneralConfig>().UseLiveOpsFeatures; }

// An empty string counts as blank too.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first read with live operations on creates the key with 0; with them off the preferences are
// not touched.
int Counter(const char* key) {
    if (!LiveOpsOn()) return 0;
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 0);
    return engine::PlayerPrefs::GetInt(key, 0);
}

struct Registry : Links::IEventManager {
    void AddEvent(const std::string& name) override { EventManager::AddEvent(name); }
    bool HasEvent(const std::string& name) override { return EventManager::HasEvent(name); }
};

}  // namespace

void EventManager::AddEvent(const std::string& eventName) {
    if (!LiveOpsOn()) return;
    if (Blank(eventName)) {
        engine::Log::Warning("[EventManager.AddEvent] missing event name");
        return;
    }
    // Lowered before the duplicate test, so "Gold" after "gold" is refused with a warning.
    const std::string name = Lower(eventName);
    auto& list = List();
    if (std::find(list.begin(), list.end(), name) != list.end()) {
        engine::Log::Warning("[EventManager.AddEvent] event " + name + " was already added");
        return;
    }
    list.push_back(name);
}

void EventManager::RemoveEvent(const std::string& eventName) {
    if (Blank(eventName)) {
        engine::Log::Warning("[EventManager.RemoveEvent] missing event name");
        return;
    }
    const std::string name = Lower(eventName);
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) {
        engine::Log::Warning("[EventManager.RemoveEvent] missing event " + name);
        return;
    }
    list.erase(it);
}

bool EventManager::HasEvent(const std::string& eventName) {
    if (!LiveOpsOn()) return false;
    const auto& list = List();
    return std::find(list.begin(), list.end(), Lower(eventName)) != list.end();
}

// This is the live list, not a copy: later adds and removals show through the reference.
const std::vector<std::string>& EventManager::Events() { return List(); }

int EventManager::BonusPoints() { return Counter(BONUS_KEY); }
// Stored even while live operations are off; BonusPoints reads 0 until they are on.
void EventManager::SetBonusPoints(int value) { engine::PlayerPrefs::SetInt(BONUS_KEY, value); }
int EventManager::HeldBonusPoints() { return Counter(HELD_KEY); }
void EventManager::SetHeldBonusPoints(int value) { engine::PlayerPrefs::SetInt(HELD_KEY, value); }

void EventManager::Link() {
    static Registry registry;
    Links::EventManager.Set([] { return &registry; });
}

// The two point counters stay in the preferences.
void EventManager::Reset() { List().clear(); }

}  // namespace Quobix::Events
