#pragma once
// Where every configuration file lives, and the typed reading of configuration text.
#include <optional>
#include <string>
#include <vector>

#include "game/Config/ConfigAdminModel.h"
#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Config {

class ConfigUtils {
public:
    // Folders and templates ({0}/{1}: versions). Folders end with the separator.
    static std::string ConfigCachePath();
    static std::string CachedConfigFileUri();
    static std::string CachedConfigModelFileUri();
    static std::string StreamingAssetConfigPath();
    static std::string StreamingAssetConfigFileUri();
    static std::string StreamingAssetConfigModePath();
    static std::string StreamingAssetConfigModeFileUri();
    static inline const std::string S3ConfigFileUri = "config/config_{0}.dat";
    static inline const std::string S3ConfigModelFileUri = "config_model/config_model_{0}.dat";
    static inline const std::string S3ConfigModelVariantPath = "config_model/variants/";
    static std::string EditorConfigFileUri();
    static std::string EditorConfigModelPath();
    static std::string EditorConfigModelFileUri();
    static std::string ConfigModelClassPath();
    static std::string ConfigModelClassTemplateFileUri();

    static std::string GetCachedConfigFileUri(int version);
    static std::string GetStreamingAssetConfigFileUri(int version);
    static std::string GetCachedConfigModelFileUri(int version);
    static std::string GetStreamingAssetConfigModelFileUri(int version);
    static std::string GetS3ConfigFileUri(int version);
    static std::string GetS3ConfigModelFileUri(int version);
    static std::string GetS3ConfigModelVariantFileUri(const std::string& fileName);
    static std::string GetEditorConfigFileUri(int version);
    static std::string GetEditorConfigModelPath(int version);
    static std::string GetEditorConfigModelFileUri(int version);

    // "{0}" and "{1}" of a template replaced by the two texts.
    static std::string Format(const std::string& pattern, const std::string& a0, const std::string& a1 = "");

    // The settings resource "ConfigAdminModel", or none (logged) when it is missing or malformed.
    static std::optional<ConfigAdminModel> LoadRuntimeConfigModel();

    // The typed value of a text by type name: "bool", "int", "float", anything else text.
    // Numbers are invariant. An invalid text warns and sets `validParse` false.
    static Reflection::Value GetConfigTypedValue(const std::string& type, const std::string& stringValue,
                                                 bool& validParse);
    static Reflection::Value GetConfigTypedValue(Reflection::ValueType type, const std::string& stringValue,
                                                 bool& validParse);

    // Whether a field holds a record or an array of records.
    static bool IsIConfigModelAssignableFromType(Reflection::ValueType type) { return Reflection::IsReference(type); }
    // One field value as text: arrays joined with ",", references by id.
    static std::string FieldToStringValue(const Reflection::Value& value, bool isArray, bool isIConfigModelReference);

    // The A/B record types, which the developer console leaves out of its table list.
    static const std::vector<const Reflection::TypeInfo*>& ABTTypes();
};

}  // namespace Quobix::Config
