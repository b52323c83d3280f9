#pragma once
// The start-up and the progress store call into the live operations, the live-event
// registry, the home screen and the achievements, which live in modules built on top
// of this one. Each of those modules installs a provider here when it is linked in;
// while a slot is empty the caller treats the service as absent.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Quobix::Newsfeed {
// What a news item's action button asks for.
enum class ActionType { CTA = 0, DLS = 1 };
}  // namespace Quobix::Newsfeed

namespace StartupLinks {

// The remote flat configuration.
class IConfigManager {
public:
    virtual ~IConfigManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init() = 0;
    virtual bool HasConfigProperty(const std::string& key) = 0;
    virtual std::string GetConfigPropertyString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int GetConfigPropertyInt(const std::string& key, int defaultValue) = 0;
};

// The versioned configuration model.
class IConfigModelManager {
public:
    virtual ~IConfigModelManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init(const std::string& uri, int version) = 0;
};

// The A/B groups.
class IABTManager {
public:
    virtual ~IABTManager() = default;
    virtual void Init(bool verbose) = 0;
};

// The live-event registry.
class IEventManager {
public:
    virtual ~IEventManager() = default;
    virtual void AddEvent(const std::string& eventName) = 0;
    virtual bool HasEvent(const std::string& eventName) = 0;
};

// The news-feed configuration.
class INewsfeedConfigManager {
public:
    virtual ~INewsfeedConfigManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init() = 0;
    virtual bool Enabled() = 0;
    virtual int Version() = 0;
    virtual void DisableNewsfeed() = 0;
};

// The news feed.
class INewsfeedManager {
public:
    virtual ~INewsfeedManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual engine::Event<Quobix::Newsfeed::ActionType, std::string>& OnAction() = 0;
    virtual void Init() = 0;
    virtual bool Initialised() = 0;
    virtual int NewsCount() = 0;
};

// The home screen (HomeManager.Instance).
class IHomeManager {
public:
    virtual ~IHomeManager() = default;
    virtual void ShowTotaliser() = 0;
    virtual void ProcessSpinMenuButton() = 0;
    virtual void ShowNewsfeedButton() = 0;
    virtual void Play(bool forcePirateMap) = 0;
};

// The achievement counters.
class IAchievementManager {
public:
    virtual ~IAchievementManager() = default;
    virtual void SetPersistentData(const std::string& key, int newData) = 0;
};

template <class T>
struct Slot {
    std::function<T*()> provider;
    T* get() const { return provider ? provider() : nullptr; }
};

inline Slot<IConfigManager> ConfigManager;
inline Slot<IConfigModelManager> ConfigModelManager;
inline Slot<IABTManager> ABTManager;
inline Slot<IEventManager> EventManager;
inline Slot<INewsfeedConfigManager> NewsfeedConfigManager;
inline Slot<INewsfeedManager> NewsfeedManager;
inline Slot<IHomeManager> HomeManager;
inline Slot<IAchievementManager> AchievementManager;
// Object name of the skin template on the user's vorl in the running match (skins module).
inline std::function<std::string()> CurrentSkinTemplateName;

}  // namespace StartupLinks
