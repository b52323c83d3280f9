#pragma once
// The versioned configuration model: typed tables (A/B groups, values and overrides,
// event rewards, prize-wheel slices) downloaded when the version differs from the stored
// one, else read from the cache, else from the copy shipped with the game.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/Config/Model/IConfigModel.h"
#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Config {

using Model::IConfigModel;
using Record = std::shared_ptr<IConfigModel>;

// One loaded table: its records in document order, found by id.
class ConfigModelTable {
public:
    explicit ConfigModelTable(const Reflection::TypeInfo& type) : _type(&type) {}
    const Reflection::TypeInfo& type() const { return *_type; }
    const std::vector<Record>& rows() const { return _rows; }
    size_t size() const { return _rows.size(); }
    Record Find(const std::string& id) const;
    // False (the first row stays) when the id is already in the table.
    bool Add(Record record);

private:
    const Reflection::TypeInfo* _type;
    std::vector<Record> _rows;
    std::unordered_map<std::string, size_t> _index;
};

// A typed view of a table; tests false when no table of T was loaded.
template <class T>
class TableOf {
public:
    TableOf() = default;
    explicit TableOf(std::shared_ptr<const ConfigModelTable> t) : _t(std::move(t)) {}
    explicit operator bool() const { return static_cast<bool>(_t); }
    size_t size() const { return _t ? _t->size() : 0; }
    std::shared_ptr<T> Find(const std::string& id) const {
        return _t ? std::static_pointer_cast<T>(_t->Find(id)) : nullptr;
    }
    // The records in table order.
    std::vector<std::shared_ptr<T>> Rows() const {
        std::vector<std::shared_ptr<T>> out;
        if (_t)
            for (const Record& r : _t->rows()) out.push_back(std::static_pointer_cast<T>(r));
        return out;
    }

private:
    std::shared_ptr<const ConfigModelTable> _t;
};

class ConfigModelManager {
public:
    static inline const std::string VersionPlayerPrefKey = "quobix:config:model:version";

    // Raised once per load: a processed document, or none.
    static engine::Event<>& OnInit();
    static engine::Event<std::string>& OnError();

    static const std::string& RemoteConfigModelUri();
    static int Version();
    static bool Initialised();
    // The loaded record types with their fields, in the order first met.
    static const std::vector<std::pair<const Reflection::TypeInfo*, std::vector<const Reflection::MemberInfo*>>>&
    TypeFieldInfoMap();

    // Loads `version`: from the network when it differs from the stored version, else locally.
    static void Init(const std::string& remoteConfigModelUri, int version);
    // Loads one full address (a variant, for the developer console), then the local copy.
    static void LoadRemoteConfigModel(const std::string& remoteConfigModelUri);

    // Queries on the last processed load.
    template <class T>
    static TableOf<T> GetConfigModel() {
        return TableOf<T>(GetConfigModel(T::StaticType()));
    }
    static std::shared_ptr<const ConfigModelTable> GetConfigModel(const Reflection::TypeInfo& type);
    static Record GetConfigModelObject(const std::string& typeName, const std::string& id);
    template <class T>
    static std::shared_ptr<T> GetConfigModelObject(const std::string& id) {
        return GetConfigModel<T>().Find(id);
    }
    static Record GetConfigModelObjectWithProperty(const std::string& typeName, const std::string& propertyName,
                                                   const Reflection::Value& propertyValue);
    template <class T>
    static std::vector<std::shared_ptr<T>> GetConfigModelObjectsWithProperty(const std::string& typeName,
                                                                             const std::string& propertyName,
                                                                             const Reflection::Value& propertyValue) {
        std::vector<std::shared_ptr<T>> out;
        for (const Record& r : RecordsWithProperty(typeName, propertyName, propertyValue, false))
            if (auto t = std::dynamic_pointer_cast<T>(r)) out.push_back(t);
        return out;
    }
    // Writes `propertyValue` into the field of column `propertyName` of record `id` of table
    // `typeName` ("Reward"). Refused, with a warning, for an unknown table, record or
    // column, the id, a reference field or a value that does not convert.
    static bool SetConfigModelObject(const std::string& typeName, const std::string& id,
                                     const std::string& propertyName, const std::string& propertyValue);
    // The loaded model as an indented document.
    static std::string Serialize();
    static void LogConfigModel();

    // The record types tables resolve to: the six of the model, plus any a test adds.
    static const std::vector<const Reflection::TypeInfo*>& RecordTypes();
    static void RegisterRecordType(const Reflection::TypeInfo& type);
    // "Reward", "CMReward" or "Quobix.Config.Model.CMReward" to its type, among RecordTypes.
    static const Reflection::TypeInfo* ResolveRecordType(const std::string& name);

    // Processes a model document into the tables; false (tables unchanged) when it fails.
    static bool ProcessConfigModelData(const std::string& text);

    struct LoadReport {
        int version = 0;
        std::string source = "none";  // remote, cache, shipped or none
        std::string url;
        std::string error;
        int requests = 0;
    };
    static const LoadReport& Report();
    // Rows per table, in table order.
    static std::vector<std::pair<std::string, size_t>> RowCounts();

    static void Reset();

private:
    static std::vector<Record> RecordsWithProperty(const std::string& typeName, const std::string& propertyName,
                                                   const Reflection::Value& value, bool firstOnly);
};

}  // namespace Quobix::Config
