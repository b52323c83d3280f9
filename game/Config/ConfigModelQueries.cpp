// Reading the loaded tables, writing one field by column, and writing the model back out.
#include <cctype>

#include "engine/core/Log.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigModelState.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/Reflection/Reflection.h"

namespace Quobix::Config {

using engine::Log;
using Json = nlohmann::ordered_json;
using Reflection::MemberInfo;
using Reflection::TypeInfo;
using Reflection::Value;
using Reflection::ValueType;
using detail::M;

// The returned reference is to the live model, so its contents change with the next successful
// load. A type whose table had no row other than nulls may be absent.
const std::vector<std::pair<const TypeInfo*, std::vector<const MemberInfo*>>>& ConfigModelManager::TypeFieldInfoMap() {
    return M().model.fields;
}

// Types are matched by address, and null means that no table of that type is loaded. The shared
// pointer keeps a table usable after a reload, but the references inside its records are cleared
// by then.
std::shared_ptr<const ConfigModelTable> ConfigModelManager::GetConfigModel(const TypeInfo& type) {
    for (auto& t : M().model.tables)
        if (&t->type() == &type) return t;
    return nullptr;
}

// Accepts any spelling that ResolveRecordType knows. An unknown type, an empty id, an unloaded
// table and an unknown id all give null, so callers cannot tell them apart.
Record ConfigModelManager::GetConfigModelObject(const std::string& typeName, const std::string& id) {
    const TypeInfo* type = ResolveRecordType(typeName);
    if (!type || id.empty()) return nullptr;
    auto table = GetConfigModel(*type);
    return table ? table->Find(id) : nullptr;
}

namespace {
// The field a property name means: the field itself, or its accessor (capital first letter).
const MemberInfo* FieldNamed(const TypeInfo& type, const std::string& name) {
    if (name.empty()) return nullptr;
    // The name is tried as written first, and only if nothing is found is its first letter
    // lowered: "Amount" is looked up as "Amount", then as "amount".
    const MemberInfo* m = Reflection::Reflection::GetMemberInfo(&type, name);
    if (!m) {
        std::string field = name;
        // The inner cast is needed because tolower is undefined for negative values, which a plain
        // char may hold for non-ASCII text.
        field[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(field[0])));
        m = Reflection::Reflection::GetMemberInfo(&type, field);
    }
    return m && m->kind == Reflection::MemberKind::Field ? m : nullptr;
}
// Looks up by document column, which need not equal the member name. The comparison is exact,
// including case.
const MemberInfo* FieldOfColumn(const TypeInfo& type, const std::string& column) {
    for (const MemberInfo* f : type.Fields())
        if (f->column == column) return f;
    return nullptr;
}
}  // namespace

// Scans the whole table and returns matches in row order. An unknown type, an unknown property or
// an unloaded table gives an empty list without a log entry.
std::vector<Record> ConfigModelManager::RecordsWithProperty(const std::string& typeName,
                                                            const std::string& propertyName, const Value& value,
                                                            bool firstOnly) {
    std::vector<Record> out;
    const TypeInfo* type = ResolveRecordType(typeName);
    if (!type || propertyName.empty()) return out;
    auto table = GetConfigModel(*type);
    const MemberInfo* f = FieldNamed(*type, propertyName);
    if (!table || !f) return out;
    for (const Record& r : table->rows()) {
        Value v = f->get(*r);
        // A field without a value matches nothing, not even an empty search value.
        if (Reflection::TypeOf(v) == ValueType::None) continue;
        if (Reflection::TypeOf(v) != Reflection::TypeOf(value)) {
            // When the kinds differ, the search value is converted to the field's kind, so the
            // text "5" finds an int field holding 5. A value that does not convert is treated as
            // no match rather than an error.
            auto c = Reflection::Reflection::Convert(value, Reflection::TypeOf(v));
            if (!c || *c != v) continue;
        } else if (v != value) {
            continue;
        }
        out.push_back(r);
        if (firstOnly) break;
    }
    return out;
}

// Stops the scan at the first match, so when several rows qualify the earliest in the table is
// returned.
Record ConfigModelManager::GetConfigModelObjectWithProperty(const std::string& typeName,
                                                            const std::string& propertyName, const Value& value) {
    auto found = RecordsWithProperty(typeName, propertyName, value, true);
    return found.empty() ? nullptr : found.front();
}

// Changes the live record in place, so code already holding that record sees the new value, and
// Serialize writes it out. The next successful load builds new records and the change is lost.
// Each refusal is logged and returns false with the record unchanged.
bool ConfigModelManager::SetConfigModelObject(const std::string& typeName, const std::string& id,
                                              const std::string& propertyName, const std::string& propertyValue) {
    const std::string where = typeName + "/" + id + "/" + propertyName;
    // The table name is the bare one used in the document, with the same prefix that the loader
    // adds.
    const TypeInfo* type = ResolveRecordType("Quobix.Config.Model.CM" + typeName);
    if (!type) {
        Log::Warning("[ConfigModelManager.SetConfigModelObject] no table " + typeName + " (" + where + ")");
        return false;
    }
    Record record = GetConfigModelObject(type->fullName, id);
    if (!record) {
        Log::Warning("[ConfigModelManager.SetConfigModelObject] no record " + id + " in " + typeName);
        return false;
    }
    // The property is named by its column here, whereas RecordsWithProperty takes a member name.
    const MemberInfo* f = FieldOfColumn(*type, propertyName);
    if (!f) {
        Log::Warning("[ConfigModelManager.SetConfigModelObject] unknown column " + propertyName + " (" + where + ")");
        return false;
    }
    // The id keys the table and references are resolved at load: neither may change here.
    if (f->name == "id" || Reflection::IsReference(f->type)) {
        Log::Warning("[ConfigModelManager.SetConfigModelObject] column " + propertyName + " cannot be overridden (" +
                     where + ")");
        return false;
    }
    // The member is addressed by its field name because the column was only the key for finding
    // it. The new value is passed as text and has to convert to the field's kind.
    if (!Reflection::Reflection::SetInstanceMember(record, f->name, Value(propertyValue))) {
        Log::Warning("[ConfigModelManager.SetConfigModelObject] value " + propertyValue + " does not convert to " +
                     Reflection::ValueTypeName(f->type) + " (" + where + ")");
        return false;
    }
    return true;
}

namespace {

// Drops the first two characters, turning CMReward into "Reward". This undoes the prefix added at
// load, so a serialized table finds its type again.
std::string Bare(const TypeInfo& type) { return type.name.size() > 2 ? type.name.substr(2) : type.name; }

// Gives the text written for a column in the structure block. A reference to CMReward reads
// "string,Reward" and a list of them "string,Reward[]", so reference fields must have their
// element type set.
std::string StructureOf(const MemberInfo& f) {
    if (f.type == ValueType::Object) return "string," + Bare(*f.elementType);
    if (f.type == ValueType::ObjectArray) return "string," + Bare(*f.elementType) + "[]";
    switch (f.type) {
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Float: return "float";
        case ValueType::String: return "string";
        // The remaining kinds share one text, so an int array also reads "string[]". Loading is
        // not affected, since the loader does not read field kinds from the structure.
        default: return "string[]";
    }
}

// Records are written as their ids and not as nested objects. The loader can link them again from
// that, and records that refer to each other cause no endless recursion.
Json ToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using V = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, Reflection::Object>) {
                auto* r = dynamic_cast<const IConfigModel*>(x.get());
                return r ? Json(r->Id()) : Json(nullptr);
            } else if constexpr (std::is_same_v<V, std::vector<Reflection::Object>>) {
                Json a = Json::array();
                for (const auto& o : x) {
                    auto* r = dynamic_cast<const IConfigModel*>(o.get());
                    // An empty slot is written as null so that the later entries keep their
                    // positions.
                    a.push_back(r ? Json(r->Id()) : Json(nullptr));
                }
                return a;
            } else if constexpr (std::is_same_v<V, std::vector<bool>>) {
                Json a = Json::array();
                // Elements of a bool vector are proxies, so each is copied into a real bool before
                // it is stored.
                for (bool b : x) a.push_back(b);
                return a;
            } else {
                return Json(x);
            }
        },
        v);
}

// Only array kinds can count as empty here. An empty string gives false and is still written out.
bool EmptyArray(const Value& v) {
    return std::visit(
        [](const auto& x) {
            using V = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<V, std::vector<bool>> || std::is_same_v<V, std::vector<int>> ||
                          std::is_same_v<V, std::vector<float>> || std::is_same_v<V, std::vector<std::string>> ||
                          std::is_same_v<V, std::vector<Reflection::Object>>)
                return x.empty();
            else
                return false;
        },
        v);
}

}  // namespace

// Writes the model in the shape that ProcessConfigModelData reads: an array of objects with name,
// structure and items. It follows the field map, so tables without an entry there are left out.
// The ordered JSON type keeps columns in field order.
std::string ConfigModelManager::Serialize() {
    Json doc = Json::array();
    for (auto& [type, fields] : M().model.fields) {
        auto table = GetConfigModel(*type);
        if (!table) continue;
        Json t = Json::object();
        t["name"] = Bare(*type);
        Json structure = Json::object();
        // The structure lists every field of the type, even those that no row below writes.
        for (const MemberInfo* f : fields) structure[f->column] = StructureOf(*f);
        t["structure"] = structure;
        Json items = Json::array();
        for (const Record& r : table->rows()) {
            Json row = Json::object();
            for (const MemberInfo* f : fields) {
                Value v = f->get(*r);
                // Fields without a value, null single references and empty arrays are left out of
                // the row. On reload an absent column leaves the field as created, and a null
                // reference would only cause a missing reference warning.
                if (Reflection::TypeOf(v) == ValueType::None) continue;
                if (f->type == ValueType::Object && !std::get<Reflection::Object>(v)) continue;
                if (EmptyArray(v)) continue;
                row[f->column] = ToJson(v);
            }
            items.push_back(row);
        }
        t["items"] = items;
        doc.push_back(t);
    }
    return doc.dump(2);
}

// Writes the whole model to the log at warning level, one line for each plain field and one for
// each array element. References appear as ids, so cycles are harmless.
void ConfigModelManager::LogConfigModel() {
    Log::Warning("[ConfigModelManager.LogConfigModel] Config Model");
    for (auto& [type, fields] : M().model.fields) {
        auto table = GetConfigModel(*type);
        if (!table) continue;
        Log::Warning(type->name);
        for (const Record& r : table->rows()) {
            for (const MemberInfo* f : fields) {
                Value v = Reflection::Reflection::GetValueFromPath(Value(Reflection::Object(r)), f->name);
                // Record lists are handled before the general array branch, because the visitor
                // there prints nothing for them. Null entries are passed over.
                if (f->type == ValueType::ObjectArray) {
                    Log::Warning(f->name + ":");
                    if (auto* list = std::get_if<std::vector<Reflection::Object>>(&v))
                        for (const auto& o : *list)
                            if (auto* rec = dynamic_cast<const IConfigModel*>(o.get())) {
                                std::string line = "\t->";
                                line += rec->Id();
                                Log::Warning(line);
                            }
                } else if (Reflection::IsArray(f->type)) {
                    Log::Warning(f->name + ":");
                    std::string joined = Reflection::Reflection::ToText(v);
                    // The joined text alone cannot show that there is nothing to print: an array
                    // holding one empty string can join to empty text and still has an element to
                    // log.
                    if (!joined.empty() || !EmptyArray(v))
                        std::visit(
                            [](const auto& x) {
                                using V = std::decay_t<decltype(x)>;
                                if constexpr (std::is_same_v<V, std::vector<bool>> ||
                                              std::is_same_v<V, std::vector<int>> ||
                                              std::is_same_v<V, std::vector<float>> ||
                                              std::is_same_v<V, std::vector<std::string>>)
                                    for (const auto& e : x) {
                                        std::string line = "\t";
                                        line += Reflection::Reflection::ToText(Value(e));
                                        Log::Warning(line);
                                    }
                            },
                            v);
                } else if (f->type == ValueType::Object) {
                    // A null reference is still logged, with nothing after the arrow.
                    auto* o = std::get_if<Reflection::Object>(&v);
                    auto* rec = o ? dynamic_cast<const IConfigModel*>(o->get()) : nullptr;
                    Log::Warning(f->name + ": ->" + (rec ? rec->Id() : std::string()));
                } else {
                    Log::Warning(f->name + ": " + Reflection::Reflection::ToText(v));
                }
            }
        }
    }
}

// Counts come from the tables and not from the field map, so a table that received only null rows
// is listed with 0. Rows refused at load for a missing or duplicate id are not counted.
std::vector<std::pair<std::string, size_t>> ConfigModelManager::RowCounts() {
    std::vector<std::pair<std::string, size_t>> out;
    for (auto& t : M().model.tables) out.emplace_back(Bare(t->type()), t->size());
    return out;
}

}  // namespace Quobix::Config
