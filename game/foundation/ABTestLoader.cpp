/*
 * Decides where the game's configuration records come from and then loads the home scene. Awake
 * starts a delay and subscribes to the kit's init event, and the two race. If the kit finishes
 * first, its remote values are applied; if the delay ends first, the kit's cached items are used
 * when there are any, and the records otherwise stay as they were. Whichever route runs gives up
 * the subscription, stores its outcome under CONFIGS_LOADED_KEY and starts the scene load.
 */
#include "game/foundation/ABTestLoader.h"

#include "engine/core/Log.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/KitCalls.h"

using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;


// Gives each of the nine record types an entry up front. The report reads them with at(), which
// throws for a missing key, so a new record type must be added both here and in AddReportSections.
ABTestLoader::ABTestLoader() {
    for (const char* name : {ExtraTimeConfig::TypeName, ExtraTimeTriggerConfig::TypeName, StartBiggerGameOver::TypeName,
                             HalfTimeConfig::TypeName, GeneralConfig::TypeName, CatchUpConfig::TypeName,
                             CurrencyConfig::TypeName, BlackVorlConfig::TypeName, ScoreConfig::TypeName})
        _recordSources[name] = RecordSource::Defaults;
}

// Replaces `record` by a fresh record given the kit's remote values for its type.
template <class R> void ABTestLoader::LoadRecord(R& record, RecordSource from) {
    // The source is noted per record: when the kit has no item for a type, it counts as defaults
    // even though other records came from the kit.
    auto item = KitCalls::RemoteItem(R::TypeName);
    _recordSources[R::TypeName] = item ? from : RecordSource::Defaults;
    record = kit::ApplyRemoteItem<R>(item ? &*item : nullptr, R::TypeName);
}

const char* ABTestLoader::SourceName(RecordSource s) {
    switch (s) {
        case RecordSource::Kit: return "kit";
        case RecordSource::KitCache: return "kit cache";
        case RecordSource::Defaults: return "defaults";
    }
    return "defaults";
}

// The base Awake runs first because Instance() is compared with this object right after it.
// Registration for tuning and the report sections happens only for the instance that holds the
// singleton.
void ABTestLoader::Awake() {
    SingletonMB::Awake();
    if (Instance() == this) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
        Tuning::Register(this, this);
        AddReportSections();
    }
    _defaultLoadRoutine = StartCoroutine(DefaultLoad());
    _initToken = KitCalls::SubscribeInitFinished([this] { OnQuobixBraskInitFinished(); });
    _subscribed = true;
    // The stored value is 0 while the race is open, 1 when the kit won and 2 when the delay won.
    BinaryPrefs::SetInt(CONFIGS_LOADED_KEY, 0);
}

// The flag shows whether the token is still held, so a subscription already given up by either
// route is not released twice.
void ABTestLoader::OnDestroySpecific() {
    Tuning::Unregister(this);
    if (_subscribed) KitCalls::UnsubscribeInitFinished(_initToken);
    _subscribed = false;
}

// Reads _source, so callers must set it first.
void ABTestLoader::LoadAllConfigs() {
    // The kit's items are its cached copy when the delay won the race.
    RecordSource from = _source == RecordSource::KitCache ? RecordSource::KitCache : RecordSource::Kit;
    LoadRecord(extraTimeConfig, from);
    LoadRecord(extraTimeTriggers, from);
    LoadRecord(startBiggerGameOver, from);
    LoadRecord(halfTimeConfig, from);
    LoadRecord(generalConfig, from);
    LoadRecord(catchUpConfig, from);
    // Has to follow the load of this record, because LoadRecord replaces the whole object and with
    // it anything set on it earlier.
    catchUpConfig.SetMultiplier();
    LoadRecord(currencyConfig, from);
    LoadRecord(blackVorlConfig, from);
    LoadRecord(scoreConfig, from);
}

void ABTestLoader::OnQuobixBraskInitFinished() {
    // The kit won the race; the delay routine never reaches its end.
    if (_subscribed) KitCalls::UnsubscribeInitFinished(_initToken);
    _subscribed = false;
    _source = RecordSource::Kit;
    LoadAllConfigs();
    BinaryPrefs::SetInt(CONFIGS_LOADED_KEY, 1);
    engine::SceneManager::LoadSceneAsync(HOME_SCENE_INDEX);
    StopCoroutine(_defaultLoadRoutine);
}

// The fallback when the kit does not finish within DefaultStartDelay. Unsubscribing after the wait
// keeps a late kit from reloading the records and the scene.
engine::Routine ABTestLoader::DefaultLoad() {
    co_await engine::WaitForSeconds(DefaultStartDelay);
    if (_subscribed) KitCalls::UnsubscribeInitFinished(_initToken);
    _subscribed = false;
    // Written whether or not cached items exist, so 2 alone does not tell cached values from
    // defaults; the per-record sources do.
    BinaryPrefs::SetInt(CONFIGS_LOADED_KEY, 2);
    if (KitCalls::HasCachedItems()) {
        _source = RecordSource::KitCache;
        LoadAllConfigs();
    }
    engine::SceneManager::LoadSceneAsync(HOME_SCENE_INDEX);
}

// Overrides records according to a switch stored in PlayerPrefs. Half time is turned off before
// the switch is read, so this applies even when it is empty. Names are matched exactly, and an
// unknown one changes nothing more.
void ABTestLoader::SetupFakeTests() {
    halfTimeConfig.UseHalfTime = false;
    std::string test = engine::PlayerPrefs::GetString("Temporary_ABTestSwitch", "");
    if (test.empty()) return;
    // Both StartBigger variants set the same triggers and differ only in AfterFS.
    auto startBigger = [&](bool afterFS) {
        startBiggerGameOver.StartBigger = true;
        startBiggerGameOver.DeathTrigger = true;
        startBiggerGameOver.BadGameTrigger = true;
        startBiggerGameOver.FirstGameTrigger = true;
        startBiggerGameOver.AfterFS = afterFS;
    };
    if (test == "StartBiggerBeforeFS") {
        startBigger(false);
    } else if (test == "StartBiggerAfterFS") {
        startBigger(true);
    } else if (test == "AutoRun") {
        generalConfig.AutoRunControls = true;
        generalConfig.ModifySpeed = true;
        generalConfig.StartSpeedModifier = 0.8f;
        generalConfig.EndSpeedModifier = 1.2f;
    } else if (test == "ReviveWithRV") {
        generalConfig.ReviveWithRV = true;
    } else if (test == "HalfTimeWithBoost") {
        halfTimeConfig.UseHalfTime = true;
        halfTimeConfig.RVToGetBigger = true;
    } else if (test == "HalfTime") {
        halfTimeConfig.UseHalfTime = true;
        halfTimeConfig.RVToGetBigger = false;
    } else if (test == "RemoveBonusMode") {
        generalConfig.UseLiveOpsFeatures = false;
    } else if (test == "ExtraTime") {
        extraTimeConfig.ExtraTime = 30;
        extraTimeConfig.ExtraTimeEnabled = true;
    }
}

namespace {
// A function-local static is built on first use, so sources can be reported before any loader
// exists.
std::map<std::string, std::string>& OtherRecordSources() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

// Lets records that this class does not load appear in the report; a second call for the same type
// replaces the first.
void ABTestLoader::ReportRecordSource(const std::string& typeName, const std::string& source) {
    OtherRecordSources()[typeName] = source;
}

void ABTestLoader::AddReportSections() {
    // The callback reads the value when the report is made; -1 means that none was stored.
    engine::RunReport::AddSection("configsLoaded", [] {
        return nlohmann::ordered_json(BinaryPrefs::GetInt(CONFIGS_LOADED_KEY, -1));
    });
    engine::RunReport::AddSection("records", [] {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        // The instance is looked up when the callback runs instead of being captured, so the
        // section comes out empty if the loader is gone.
        ABTestLoader* loader = Instance();
        if (!loader) return j;
        for (const char* name : {ExtraTimeConfig::TypeName, ExtraTimeTriggerConfig::TypeName,
                                 StartBiggerGameOver::TypeName, HalfTimeConfig::TypeName, GeneralConfig::TypeName,
                                 CatchUpConfig::TypeName, CurrencyConfig::TypeName, BlackVorlConfig::TypeName,
                                 ScoreConfig::TypeName})
            j[name] = SourceName(loader->_recordSources.at(name));
        // Added last, so a source reported under one of the names above replaces the loader's own
        // entry.
        for (const auto& [name, source] : OtherRecordSources()) j[name] = source;
        return j;
    });
}
