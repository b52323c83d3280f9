/*
 * Builds the paths of configuration files and converts setting values between text and typed form.
 * Path methods come in two layers: the first joins a root folder from Application with a pattern
 * that may still hold {0} or {1}, and the second passes that pattern and a version number through
 * Format. Paths are worked out again on each call, so they follow the roots Application reports at
 * that moment. In the other half, GetConfigTypedValue turns text into a Value and
 * FieldToStringValue turns a Value into text, with records reduced to their ids.
 */
#include "game/Config/ConfigUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Config/Model/CMABTOverride.h"
#include "game/Config/Model/CMABTValue.h"
#include "game/Config/Reflection/Reflection.h"
#include "game/Config/SettingsResources.h"

namespace Quobix::Config {

using Reflection::Value;
using Reflection::ValueType;

namespace {
// Ends the root with exactly one added slash if it has none. An empty root stays empty, because
// adding a slash would turn a relative path into one starting at the file system root.
std::string Folder(const std::string& root) {
    if (root.empty() || root.back() == '/') return root;
    return root + "/";
}
std::string Persistent() { return Folder(engine::Application::persistentDataPath()); }
std::string Streaming() { return Folder(engine::Application::streamingAssetsPath()); }
std::string Project() { return Folder(engine::Application::dataPath()); }
std::string V(int v) { return std::to_string(v); }
}  // namespace

std::string ConfigUtils::ConfigCachePath() { return Persistent() + "ConfigCache/"; }
// The result is a pattern, not a usable path: {0} stays in the text until Format replaces it with
// a version.
std::string ConfigUtils::CachedConfigFileUri() { return ConfigCachePath() + "config_{0}.json"; }
std::string ConfigUtils::CachedConfigModelFileUri() { return ConfigCachePath() + "config_model_{0}.json"; }
std::string ConfigUtils::StreamingAssetConfigPath() { return Streaming() + "Data/Config/"; }
std::string ConfigUtils::StreamingAssetConfigFileUri() { return StreamingAssetConfigPath() + "config_{0}.json"; }
std::string ConfigUtils::StreamingAssetConfigModePath() { return Streaming() + "Data/ConfigModel/"; }
std::string ConfigUtils::StreamingAssetConfigModeFileUri() {
    return StreamingAssetConfigModePath() + "config_model_{0}.json";
}
std::string ConfigUtils::EditorConfigFileUri() { return Project() + "Config/Editor/Data/Config/config_{0}.json"; }
std::string ConfigUtils::EditorConfigModelPath() { return Project() + "Config/Editor/Data/ConfigModel/{0}/"; }
// The folder part already uses {0}, so the file name takes {1}. Both have to be filled before the
// path can be opened.
std::string ConfigUtils::EditorConfigModelFileUri() { return EditorConfigModelPath() + "config_model_{1}.json"; }
std::string ConfigUtils::ConfigModelClassPath() { return Project() + "Quobix/Config/Model/User/"; }
std::string ConfigUtils::ConfigModelClassTemplateFileUri() {
    return Project() + "Config/Editor/Data/modelClassTemplate.txt";
}

std::string ConfigUtils::GetCachedConfigFileUri(int v) { return Format(CachedConfigFileUri(), V(v)); }
std::string ConfigUtils::GetStreamingAssetConfigFileUri(int v) { return Format(StreamingAssetConfigFileUri(), V(v)); }
std::string ConfigUtils::GetCachedConfigModelFileUri(int v) { return Format(CachedConfigModelFileUri(), V(v)); }
std::string ConfigUtils::GetStreamingAssetConfigModelFileUri(int v) {
    return Format(StreamingAssetConfigModeFileUri(), V(v));
}
std::string ConfigUtils::GetS3ConfigFileUri(int v) { return Format(S3ConfigFileUri, V(v)); }
std::string ConfigUtils::GetS3ConfigModelFileUri(int v) { return Format(S3ConfigModelFileUri, V(v)); }
// The file name is appended as it stands, and no placeholder is replaced.
std::string ConfigUtils::GetS3ConfigModelVariantFileUri(const std::string& fileName) {
    return S3ConfigModelVariantPath + fileName;
}
std::string ConfigUtils::GetEditorConfigFileUri(int v) { return Format(EditorConfigFileUri(), V(v)); }
std::string ConfigUtils::GetEditorConfigModelPath(int v) { return Format(EditorConfigModelPath(), V(v)); }
// The version is passed twice, once for the folder and once for the file: version 7 ends in
// ConfigModel/7/config_model_7.json.
std::string ConfigUtils::GetEditorConfigModelFileUri(int v) { return Format(EditorConfigModelFileUri(), V(v), V(v)); }

// Replaces placeholders in one pass from left to right. Inserted text is not scanned again, so an
// argument that contains "{1}" stays as it is. Other braces, such as {2}, are copied unchanged.
std::string ConfigUtils::Format(const std::string& pattern, const std::string& a0, const std::string& a1) {
    std::string out;
    out.reserve(pattern.size() + a0.size() + a1.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += a0;
            // Skips two characters here and the loop skips the third, which covers the
            // placeholder. Near the end of the pattern compare shortens its range, so it does not
            // read past the text.
            i += 2;
        } else if (pattern.compare(i, 3, "{1}") == 0) {
            out += a1;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Both failures give an empty result, but only a document that is present and does not parse is
// logged. A missing resource is passed over silently.
std::optional<ConfigAdminModel> ConfigUtils::LoadRuntimeConfigModel() {
    auto doc = SettingsResources::Load("ConfigAdminModel");
    if (!doc) return std::nullopt;
    std::string error;
    auto model = ConfigAdminModel::FromJson(*doc, error);
    if (!model) engine::Log::Error("[ConfigUtils.LoadRuntimeConfigModel] ConfigAdminModel: " + error);
    return model;
}

// A type name other than bool, int or float is treated as text, so it cannot fail: "double"
// returns the string unchanged. The text "abc" for int logs a warning, clears validParse and
// returns 0. Callers have to check validParse, because 0 is also a valid result.
Value ConfigUtils::GetConfigTypedValue(const std::string& type, const std::string& stringValue, bool& validParse) {
    validParse = true;
    ValueType t = type == "bool" ? ValueType::Bool
                  : type == "int" ? ValueType::Int
                  : type == "float" ? ValueType::Float
                                    : ValueType::String;
    if (t == ValueType::String) return Value(stringValue);
    auto v = Reflection::Reflection::Convert(Value(stringValue), t);
    if (v) return *v;
    validParse = false;
    engine::Log::Warning("[ConfigUtils.GetConfigTypedValue] stringValue " + stringValue + " is not of type " + type);
    if (t == ValueType::Bool) return Value(false);
    if (t == ValueType::Int) return Value(0);
    return Value(0.f);
}

// Works like the overload above but takes the kind directly. Array and reference kinds also come
// back as plain text, with validParse left true.
Value ConfigUtils::GetConfigTypedValue(ValueType type, const std::string& stringValue, bool& validParse) {
    validParse = true;
    if (type != ValueType::Bool && type != ValueType::Int && type != ValueType::Float) return Value(stringValue);
    auto v = Reflection::Reflection::Convert(Value(stringValue), type);
    if (v) return *v;
    validParse = false;
    engine::Log::Warning("[ConfigUtils.GetConfigTypedValue] stringValue " + stringValue + " is not of type " +
                         Reflection::ValueTypeName(type));
    if (type == ValueType::Bool) return Value(false);
    if (type == ValueType::Int) return Value(0);
    return Value(0.f);
}

// The two flags come from the caller and choose the branch; the value is then checked against
// them. A mismatch logs a warning and gives empty text, while a value of kind None gives empty
// text silently.
std::string ConfigUtils::FieldToStringValue(const Value& value, bool isArray, bool isIConfigModelReference) {
    using Reflection::TypeOf;
    if (TypeOf(value) == ValueType::None) return "";
    if (!isIConfigModelReference) {
        if (!isArray) return Reflection::Reflection::ToText(value);
        // A list of records is refused here because it can be written as ids only when the
        // reference flag is set.
        if (!Reflection::IsArray(TypeOf(value)) || TypeOf(value) == ValueType::ObjectArray) {
            engine::Log::Warning("[ConfigUtils.ToStringValue] value marked as array was not array");
            return "";
        }
        return Reflection::Reflection::ToText(value);
    }
    if (isArray) {
        const auto* list = std::get_if<std::vector<Reflection::Object>>(&value);
        if (!list) {
            engine::Log::Warning("[ConfigUtils.ToStringValue] value marked as array was not array");
            return "";
        }
        std::string out;
        bool first = true;
        for (const auto& o : *list) {
            auto* record = dynamic_cast<const Model::IConfigModel*>(o.get());
            // Null entries are dropped together with their comma, so a, null, b becomes "a,b" and
            // positions are not kept. The flag is cleared only after an id is written, which
            // avoids a leading comma when the first entry is null.
            if (!record) continue;
            if (!first) out += ",";
            out += record->Id();
            first = false;
        }
        return out;
    }
    const auto* o = std::get_if<Reflection::Object>(&value);
    // A null reference ends up in the same branch as a value of the wrong kind: it logs a warning
    // and gives empty text.
    auto* record = o ? dynamic_cast<const Model::IConfigModel*>(o->get()) : nullptr;
    if (!record) {
        engine::Log::Warning(
            "[ConfigUtils.ToStringValue] value marked as config model reference was not config model reference");
        return "";
    }
    return record->Id();
}

// Built once on first use, unlike the list in RecordTypes, so the returned reference and its
// contents stay the same. Types registered later do not appear here.
const std::vector<const Reflection::TypeInfo*>& ConfigUtils::ABTTypes() {
    static const std::vector<const Reflection::TypeInfo*> types = {
        &Model::CMABTGroup::StaticType(), &Model::CMABTValue::StaticType(), &Model::CMABTOverride::StaticType()};
    return types;
}

}  // namespace Quobix::Config
