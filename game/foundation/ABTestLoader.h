#pragma once
// Boot-scene component that holds the typed tuning records for the run. It waits for
// the game-services kit to finish its start-up, for at most DefaultStartDelay seconds,
// takes the kit's remote values when it can, records the outcome in the binary
// preference "CONFIGS_LOADED" (1 kit, 2 delay) and loads the home scene. It registers
// its records as the run's tuning when it wakes (read them through Tuning::Get).
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/foundation/SingletonMB.h"
#include "game/foundation/Tuning.h"

class ABTestLoader : public QuobixPackages::Tech::SingletonMB<ABTestLoader>, public TuningSet {
public:
    static constexpr const char* CONFIGS_LOADED_KEY = "CONFIGS_LOADED";
    static constexpr int HOME_SCENE_INDEX = 1;

    // Where the records of this run came from.
    enum class RecordSource { Defaults, Kit, KitCache };

    ABTestLoader();

    bool ConfigLoaded() const { return _configLoaded; }

    float DefaultStartDelay = 3.1f;
    bool UseCachedResults = true;
    // The records (extraTimeConfig ... scoreConfig) are the TuningSet's.

    void Awake() override;
    void OnDestroySpecific() override;

    void LoadAllConfigs();
    void OnQuobixBraskInitFinished();
    engine::Routine DefaultLoad();
    void SetupFakeTests();

    RecordSource Source() const { return _source; }
    // Where each record came from, by type name (a record the kit holds no item for keeps its defaults).
    const std::map<std::string, RecordSource>& RecordSources() const { return _recordSources; }
    static const char* SourceName(RecordSource s);
    // A tuning record read by another component at its own start-up (the offline gate's),
    // listed in the report after the loader's own records.
    static void ReportRecordSource(const std::string& typeName, const std::string& source);

private:
    bool _configLoaded = false;
    engine::RoutineHandle _defaultLoadRoutine;
    engine::EventToken _initToken = 0;
    bool _subscribed = false;
    RecordSource _source = RecordSource::Defaults;
    std::map<std::string, RecordSource> _recordSources;
    void AddReportSections();
    template <class R> void LoadRecord(R& record, RecordSource from);
};
