#pragma once
// The developer console of the configuration model: browse and edit the live records,
// list the model variants kept in cloud storage, import one as the live model and upload
// the live model as a new variant. The logic and the widgets' state live here; the
// window (ConfigModelConsoleWindow) only draws that state and calls the handlers.
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/Config/ConfigAdminModel.h"
#include "game/Config/ConfigModelManager.h"
#include "game/tools/ConfigModelConsoleField.h"

namespace engine {
class Routine;
}

namespace Quobix::Config {

namespace AWS {
class S3Manager;
}

class ConfigModelConsole : public engine::MonoBehaviour {
public:
    // What a variant name must look like: it becomes part of a storage key and an address.
    static constexpr const char* VARIANT_NAME_PATTERN = "^[A-Za-z0-9_][A-Za-z0-9_.-]{0,99}$";
    static bool IsValidVariantName(const std::string& name);
    // The credential address may only be https, or http to this machine.
    static bool IsAllowedCredentialAddress(const std::string& location);
    static constexpr double CREDENTIAL_TIMEOUT_SECONDS = 10;
    // The key id and secret of a credential document, or none (never says why: the
    // reason could quote the secret).
    static std::optional<std::pair<std::string, std::string>> ParseCredentials(const std::string& text);
    static inline const std::string TEMP_FILE_NAME = "temp_config_model.dat";

    // The window's state ("canvas" enabled while open).
    bool canvas = false;
    bool importObject = false;
    bool uploadObject = false;
    bool addFieldButtonContainerObject = false;
    bool importButton = false;
    ConsoleDropdown variantDropdown;
    ConsoleInput variantInputField;
    ConsoleDropdown modelDropdown;
    ConsoleDropdown itemDropdown;
    ConsoleDropdown propertyDropdown;
    // The editor rows, in creation order; shown newest first.
    std::vector<std::unique_ptr<ConfigModelConsoleField>> fields;

    bool initialised = false;
    bool firstInit = true;
    bool open = false;
    std::optional<ConfigAdminModel> adminModel;
    std::shared_ptr<AWS::S3Manager> s3Manager;
    std::vector<std::string> variantFiles;
    std::vector<const Reflection::TypeInfo*> modelTypes;
    std::vector<Record> modelItems;
    std::vector<const Reflection::MemberInfo*> modelTypeFieldInfos;
    const Reflection::TypeInfo* modelType = nullptr;
    Record modelItem;
    const Reflection::MemberInfo* modelTypeFieldInfo = nullptr;
    std::vector<std::string> itemIds;
    std::vector<std::string> propertyIds;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Close();
    void OnConfigModelManagerInit();
    void Init();
    engine::Routine InitImportAndUpload();

    void UpdateVariants();
    void OnListVariantFiles(const std::string& error, const std::vector<std::string>* files);
    void OnRefreshButtonClick() { UpdateVariants(); }
    void OnImportButtonClick();
    void OnUploadButtonClick();
    void OnVariantUpload(const std::string& error);

    void OnModelDropdownValueChanged();
    void OnItemDropdownValueChanged();
    void OnPropertyDropdownValueChanged();
    void UpdatePropertyEditor();
    ConfigModelConsoleField* CreateField();
    void OnAddFieldButtonClick();
    void OnFieldRemoveRequest(ConfigModelConsoleField* field);

    // For the run report.
    enum class Storage { None, Ready, Failed };
    Storage storage() const { return _storage; }
    static const char* StorageName(Storage s);
    struct Transfer {
        std::string name;
        std::string target;  // the storage key of an upload, the address of an import
        std::string error;
        bool done = false;
    };
    const std::vector<Transfer>& uploads() const { return _uploads; }
    const std::vector<Transfer>& imports() const { return _imports; }
    // Set-ups of the storage client started (a cut-off one is started again).
    int storageSetups() const { return _storageSetups; }

    // The selected name of a dropdown, or empty.
    static std::string Selected(const ConsoleDropdown& d);

private:
    void FailStorage(const std::string& message);
    void StartStorageSetup();
    static engine::Routine StorageSetup(engine::Ref<ConfigModelConsole> self, std::shared_ptr<int> token);

    Storage _storage = Storage::None;
    bool _storageSetupStarted = false;
    bool _storageSetupFinished = false;
    std::weak_ptr<int> _storageSetupRun;
    int _storageSetups = 0;
    std::vector<Transfer> _uploads, _imports;
    engine::EventToken _initToken = 0;
    int _pendingImport = -1;
    std::vector<const Reflection::MemberInfo*> _propertyFields;
    // Rows removed while they raise their own event; dropped at the next frame.
    std::vector<std::unique_ptr<ConfigModelConsoleField>> _graveyard;
};

// Draws the console while it is open (the windowed runner's ImGui pass).
void DrawConfigModelConsole(ConfigModelConsole& console);

}  // namespace Quobix::Config
