// Turning a model document into records: the first pass fills every field but the
// references, the second resolves the references by id among the loaded tables.
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigModelState.h"
#include "game/Config/JsonText.h"
#include "game/Config/Model/CMABTOverride.h"
#include "game/Config/Model/CMABTValue.h"
#include "game/Config/Model/CMConfigValue.h"
#include "game/Config/Model/CMReward.h"
#include "game/Config/Model/CMWheelReward.h"
#include "game/Config/Reflection/Reflection.h"

namespace Quobix::Config {

using engine::Log;
using Json = nlohmann::ordered_json;
using Reflection::MemberInfo;
using Reflection::TypeInfo;
using Reflection::Value;
using Reflection::ValueType;

// The index maps an id to a position in the row list, so rows keep document order while lookup
// stays cheap. An unknown id gives null.
Record ConfigModelTable::Find(const std::string& id) const {
    auto it = _index.find(id);
    return it == _index.end() ? nullptr : _rows[it->second];
}

// The first row with an id wins: a second one is refused and leaves the table unchanged. The size
// is read before the push because it is the position the new row will take, so the index and the
// row list must always grow together.
bool ConfigModelTable::Add(Record record) {
    const std::string& id = record->Id();
    if (_index.count(id)) return false;
    _index.emplace(id, _rows.size());
    _rows.push_back(std::move(record));
    return true;
}

// The list is rebuilt on every call so that types registered later show up. Callers share one
// static vector, so an iterator kept from an earlier call does not survive the next one.
const std::vector<const TypeInfo*>& ConfigModelManager::RecordTypes() {
    static std::vector<const TypeInfo*> all;
    all = {&Model::CMABTGroup::StaticType(),    &Model::CMABTValue::StaticType(), &Model::CMABTOverride::StaticType(),
           &Model::CMConfigValue::StaticType(), &Model::CMReward::StaticType(),   &Model::CMWheelReward::StaticType()};
    for (const TypeInfo* t : detail::M().extraTypes) all.push_back(t);
    return all;
}

// Types are compared by address and kept as pointers, so the type must outlive the manager's
// state. Registering the same one again changes nothing.
void ConfigModelManager::RegisterRecordType(const TypeInfo& type) {
    for (const TypeInfo* t : detail::M().extraTypes)
        if (t == &type) return;
    detail::M().extraTypes.push_back(&type);
}

// Three spellings can name a type: for one whose full name is Quobix.Config.Model.CMReward, that
// name, its short name, or plain "Reward". Built-in types are tried before registered ones and the
// first match wins.
const TypeInfo* ConfigModelManager::ResolveRecordType(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const TypeInfo* t : RecordTypes())
        if (t->fullName == name || t->name == name || t->fullName == "Quobix.Config.Model.CM" + name) return t;
    return nullptr;
}

namespace detail {
void Release(LoadedModel& model) {
    // References may form cycles (a record naming itself); clear them so the rows go.
    for (auto& table : model.tables)
        for (const Record& r : table->rows())
            for (const MemberInfo* f : r->GetType().Fields())
                if (Reflection::IsReference(f->type)) f->set(*r, Value());
}
}  // namespace detail

namespace {

// A number counts as true unless it is zero, so 0.5 is true. Arrays, objects and text that Convert
// refuses give nothing.
std::optional<bool> CellBool(const Json& c) {
    if (c.is_boolean()) return c.get<bool>();
    if (c.is_number()) return c.get<double>() != 0.0;
    if (c.is_string()) {
        auto v = Reflection::Reflection::Convert(Value(c.get<std::string>()), ValueType::Bool);
        if (v) return std::get<bool>(*v);
    }
    return std::nullopt;
}

std::optional<int> CellInt(const Json& c) {
    if (c.is_number_integer()) {
        // The library reports unsigned numbers as integers too, so they are tested first. Read as
        // a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range test
        // below.
        if (c.is_number_unsigned()) {
            uint64_t u = c.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        int64_t i = c.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    // A fractional number is rounded by RoundToInt rather than refused outright, and text goes
    // through the invariant parser.
    if (c.is_number_float()) return Reflection::Invariant::RoundToInt(c.get<double>());
    if (c.is_string()) return Reflection::Invariant::ParseInt(c.get<std::string>());
    return std::nullopt;
}

std::optional<float> CellFloat(const Json& c) {
    if (c.is_number()) {
        double d = c.get<double>();
        // The range is tested before the cast because converting a double beyond the float range
        // is undefined. A cell of 1e39 gives nothing, since the largest float is about 3.4e38.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (c.is_string()) return Reflection::Invariant::ParseFloat(c.get<std::string>());
    return std::nullopt;
}

// A null cell becomes the zero value of its kind: false, 0, 0.0 or empty text. That differs from
// an absent column, which the row loop skips so that the field keeps what the record was created
// with.
std::optional<Value> CellScalar(const Json& c, ValueType t) {
    if (c.is_null()) {
        switch (t) {
            case ValueType::Bool: return Value(false);
            case ValueType::Int: return Value(0);
            case ValueType::Float: return Value(0.f);
            default: return Value(std::string());
        }
    }
    switch (t) {
        case ValueType::Bool:
            if (auto v = CellBool(c)) return Value(*v);
            return std::nullopt;
        case ValueType::Int:
            if (auto v = CellInt(c)) return Value(*v);
            return std::nullopt;
        case ValueType::Float:
            if (auto v = CellFloat(c)) return Value(*v);
            return std::nullopt;
        // Text fields accept a cell of any kind by taking its text form, so a String field does
        // not fail here.
        case ValueType::String: return Value(JsonText::TextForm(c));
        default: return std::nullopt;
    }
}

// A cell converted to a field's kind, or nothing when it does not convert.
std::optional<Value> CellValue(const Json& c, ValueType t) {
    if (!Reflection::IsArray(t)) return CellScalar(c, t);
    // A null in an array column is left to Convert as an empty value. Going through add instead
    // would give an array holding one zero element.
    if (c.is_null()) return Reflection::Reflection::Convert(Value(), t);
    const ValueType e = Reflection::ElementType(t);
    std::vector<Value> parts;
    // Converts one element to the element kind and reports failure, so a single bad element
    // rejects the whole cell. Null elements turn into zeros: [1, null, 3] in an int array becomes
    // 1, 0, 3.
    auto add = [&](const Json& x) {
        auto v = CellScalar(x, e);
        if (!v) return false;
        parts.push_back(std::move(*v));
        return true;
    };
    // A cell that is not an array is taken as an array of one, so a bare 5 in an int array column
    // gives [5].
    if (c.is_array()) {
        for (const Json& x : c)
            if (!add(x)) return std::nullopt;
    } else if (!add(c)) {
        return std::nullopt;
    }
    // Join the converted parts into the array kind.
    switch (t) {
        case ValueType::BoolArray: {
            std::vector<bool> v;
            for (auto& p : parts) v.push_back(std::get<bool>(p));
            return Value(std::move(v));
        }
        case ValueType::IntArray: {
            std::vector<int> v;
            for (auto& p : parts) v.push_back(std::get<int>(p));
            return Value(std::move(v));
        }
        case ValueType::FloatArray: {
            std::vector<float> v;
            for (auto& p : parts) v.push_back(std::get<float>(p));
            return Value(std::move(v));
        }
        default: {
            std::vector<std::string> v;
            for (auto& p : parts) v.push_back(std::get<std::string>(p));
            return Value(std::move(v));
        }
    }
}

// A reference cell waiting for the second pass. The cell is a copy, so the entry does not depend
// on the parsed document staying alive, and the shared record keeps its row alive.
struct RefCell {
    Record record;
    const MemberInfo* field;
    Json cell;
};

// Reference cells between the passes, keyed by type, field and id with separators
// between them, so that no two distinct cells share a key.
using Stash = std::map<std::string, RefCell>;
// Because the stash is an ordered map, references are resolved in the order of these keys, not in
// document order. Warnings about missing targets come out in that order too.
std::string StashKey(const TypeInfo& type, const MemberInfo& field, const std::string& id) {
    return type.fullName + '\x1f' + field.name + '\x1f' + id;
}

// Fills one table and returns false only when a cell does not fit its field, which makes the
// caller drop the whole document. An unknown table name, a null row, a row without an id and a
// duplicate id are skipped, and loading goes on.
bool ProcessConfigModelItem(const std::string& name, const Json& rows, detail::LoadedModel& out, Stash& stash) {
    // Table names in the document are bare, so "Reward" is looked up as
    // Quobix.Config.Model.CMReward.
    const TypeInfo* type = ConfigModelManager::ResolveRecordType("Quobix.Config.Model.CM" + name);
    if (!type) {
        Log::Error("[ConfigModelManager.ProcessConfigModelItem] Quobix.Config.Model.CM" + name + " class is missing");
        return true;
    }
    auto table = std::make_shared<ConfigModelTable>(*type);
    const auto fields = type->Fields();
    // Becomes true at the first row that is not null, even if that row is skipped later. Without
    // one, a new table is still stored but gets no entry in the field map, so Serialize leaves it
    // out.
    bool anyRow = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        if (row.is_null()) {
            Log::Warning("[ConfigModelManager.ProcessConfigModelItem] missing data in " + name + ", row " +
                         std::to_string(i));
            continue;
        }
        anyRow = true;
        // The cast is unchecked, so a type registered as a record type must create objects derived
        // from IConfigModel.
        Record record = std::static_pointer_cast<IConfigModel>(type->create());
        // References wait here until the whole row is read, because the stash key needs the id and
        // the id may come from any column.
        std::vector<std::pair<const MemberInfo*, const Json*>> refs;
        for (const MemberInfo* f : fields) {
            auto cell = row.find(f->column);
            if (cell == row.end()) continue;
            if (Reflection::IsReference(f->type)) {
                refs.emplace_back(f, &*cell);
                continue;
            }
            auto v = CellValue(*cell, f->type);
            if (!v || !f->set(*record, *v)) {
                Log::Error("[ConfigModelManager.ProcessConfigModelItem] cell " + f->column + " of " + name + ", row " +
                           std::to_string(i) + " is not of type " + Reflection::ValueTypeName(f->type));
                return false;
            }
        }
        // The id is itself a column, so it can be tested only after the fields are filled. A row
        // without one could not be found or referenced.
        if (record->Id().empty()) continue;
        const std::string id = record->Id();
        // Leaving before the stash is written matters: the key holds the id, so a duplicate's
        // references would otherwise overwrite those of the row that was kept.
        if (!table->Add(record)) {
            Log::Warning("[ConfigModelManager.ProcessConfigModelItem] duplicated item " + id);
            continue;
        }
        for (auto& [f, cell] : refs) stash[StashKey(*type, *f, id)] = RefCell{record, f, *cell};
    }
    // A second table of the same name replaces the first.
    for (auto& t : out.tables)
        if (&t->type() == type) {
            t = table;
            return true;
        }
    out.tables.push_back(table);
    if (anyRow) {
        bool listed = false;
        for (auto& [t, f] : out.fields) listed |= t == type;
        if (!listed) out.fields.emplace_back(type, fields);
    }
    return true;
}

// Finds a target by the type's address and its id. There is at most one table for each type, so
// the search ends at the first match.
Record FindIn(const detail::LoadedModel& model, const TypeInfo* type, const std::string& id) {
    if (!type || id.empty()) return nullptr;
    for (auto& t : model.tables)
        if (&t->type() == type) return t->Find(id);
    return nullptr;
}

// Runs once all tables are filled, so a record may point to a table later in the document, to its
// own table or to itself. A missing target is only logged and does not fail the load.
void ResolveReferences(const detail::LoadedModel& model, const Stash& stash) {
    for (const auto& [key, ref] : stash) {
        const MemberInfo& f = *ref.field;
        const std::string& id = ref.record->Id();
        const std::string& typeName = ref.record->GetType().fullName;  // clang 14 cannot capture a binding
        auto missing = [&] {
            Log::Warning("[ConfigModelManager.ProcessConfigModelItemReferences] " + f.name + " reference is missing for " +
                         typeName + " object with id " + id);
        };
        if (f.type == ValueType::ObjectArray) {
            std::vector<std::string> ids;
            if (ref.cell.is_array())
                for (const Json& x : ref.cell) ids.push_back(JsonText::TextForm(x));
            else
                ids.push_back(JsonText::TextForm(ref.cell));
            std::vector<Reflection::Object> list;
            for (const std::string& target : ids) {
                // An id that is not found still adds a null, so the other entries keep their
                // positions: ["a", "x", "b"] without an "x" gives a, null, b. Code that reads the
                // list must expect nulls.
                Record found = FindIn(model, f.elementType, target);
                if (!found) missing();
                list.push_back(found);
            }
            f.set(*ref.record, Value(std::move(list)));
        } else {
            // A single reference must be a string cell. Any other kind, null included, counts as
            // missing, and the field is left as it was created.
            Record found = ref.cell.is_string() ? FindIn(model, f.elementType, ref.cell.get<std::string>()) : nullptr;
            if (!found) {
                missing();
                continue;
            }
            f.set(*ref.record, Value(Reflection::Object(found)));
        }
    }
}

}  // namespace

// Everything is built in a local model and swapped in at the end, so on a false return the live
// model is unchanged.
bool ConfigModelManager::ProcessConfigModelData(const std::string& text) {
    if (text.empty()) return false;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        Log::Error("[ConfigModelManager.ProcessConfigModelData] config model data is not a JSON array");
        return false;
    }
    detail::LoadedModel loaded;
    Stash stash;
    bool ok = true;
    for (const Json& item : doc) {
        if (!item.is_object()) {
            Log::Error("[ConfigModelManager.ProcessConfigModelData] configModelItem is not Dictionary<string, object>");
            ok = false;
            break;
        }
        if (!item.contains("name") || !item.contains("structure") || !item.contains("items")) {
            Log::Error(
                "[ConfigModelManager.ProcessConfigModelData] configModelItemDictionary does not contain name, "
                "structure or items");
            ok = false;
            break;
        }
        const Json& name = item["name"];
        if (!name.is_string() || name.get<std::string>().empty()) {
            Log::Error("[ConfigModelManager.ProcessConfigModelData] configModelItemName is null or empty");
            ok = false;
            break;
        }
        const Json& rows = item["items"];
        // Null rows pass this check because the table pass skips them with a warning. The
        // structure only has to be an object: field kinds come from the record types, not from it.
        bool rowsOk = rows.is_array();
        if (rowsOk)
            for (const Json& r : rows) rowsOk &= r.is_object() || r.is_null();
        if (!item["structure"].is_object() || !rowsOk) {
            Log::Error(
                "[ConfigModelManager.ProcessConfigModelData] configModelItemDictionary structure or items are not "
                "right type");
            ok = false;
            break;
        }
        if (!ProcessConfigModelItem(name.get<std::string>(), rows, loaded, stash)) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        detail::Release(loaded);
        return false;
    }
    // References are resolved before the swap, so the live model does not hold half-linked
    // records. The old model is released first, because records that refer to each other would
    // stay alive after a plain assignment. Code still holding an old record finds its references
    // cleared.
    ResolveReferences(loaded, stash);
    auto& s = detail::M();
    detail::Release(s.model);
    s.model = std::move(loaded);
    return true;
}

}  // namespace Quobix::Config
