/*
 * Keeps the console's state in step with the live configuration model. Each manager init runs
 * Init, which reloads the admin settings, starts the storage set-up when needed and rebuilds the
 * model list; from there a choice flows from model to item and property and ends in fresh editor
 * rows. The set-up routine yields a storage client, and the import and upload controls stay off
 * until it succeeds. Listing and upload replies arrive through callbacks, while an import is
 * settled by the next manager init.
 */
#include "game/tools/ConfigModelConsole.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "engine/storage/Files.h"
#include "game/Config/ConfigUtils.h"
#include "game/foundation/CompressionUtils.h"
#include "game/foundation/CoroutineManager.h"
#include "game/tools/RegionEndpoint.h"
#include "game/tools/S3Manager.h"

namespace Quobix::Config {

using engine::Log;
using Reflection::Value;

namespace {
const std::string SETUP = "[ConfigModelConsole.InitImportAndUpload] ";

const std::vector<const Reflection::MemberInfo*>* FieldsOf(const Reflection::TypeInfo* type) {
    for (const auto& [t, fields] : ConfigModelManager::TypeFieldInfoMap())
        if (t == type) return &fields;
    return nullptr;
}

// The fields a row may edit: every field but the id, in order.
std::vector<const Reflection::MemberInfo*> EditableFields(const std::vector<const Reflection::MemberInfo*>& all) {
    std::vector<const Reflection::MemberInfo*> out;
    for (const auto* f : all)
        if (f->name != "id") out.push_back(f);
    return out;
}

// The entry a dropdown's value picks, or none when the value is out of range.
template <class T>
T Picked(const std::vector<T>& entries, int value) {
    // The fallback is a null pointer for records and fields and an empty string for names, so
    // callers test the result instead of the index.
    return value >= 0 && value < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(value)] : T{};
}

// A transfer that failed before it started: listed, done, with its error, and logged.
void ListFailed(std::vector<ConfigModelConsole::Transfer>& list, ConfigModelConsole::Transfer t, const std::string& where,
                const std::string& error) {
    t.error = error;
    t.done = true;
    Log::Error("[ConfigModelConsole." + where + "] " + error);
    list.push_back(std::move(t));
}
}  // namespace

bool ConfigModelConsole::IsValidVariantName(const std::string& name) {
    static const std::regex pattern(VARIANT_NAME_PATTERN);
    // regex_match must cover the whole name, and the pattern needs at least one character, so an
    // empty selection fails too.
    return std::regex_match(name, pattern);
}

bool ConfigModelConsole::IsAllowedCredentialAddress(const std::string& location) {
    auto scheme = location.find("://");
    if (scheme == std::string::npos) return false;
    std::string s = location.substr(0, scheme);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Something must follow the "://", which takes three characters.
    if (s == "https") return location.size() > scheme + 3;
    if (s != "http") return false;
    // The host, without a user part or port: only this machine may be spoken to in clear.
    std::string rest = location.substr(scheme + 3);
    // Cutting at the path, query or fragment first keeps a colon or @ further on from being read
    // as part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // With a user part, as in "localhost:x@other", the text before the first colon is not the
    // host, so such an address is refused.
    if (rest.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 host has colons of its own, so it is cut after the bracket: "[::1]:9000" gives
    // "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host is empty, which the
    // last test refuses.
    if (!rest.empty() && rest[0] == '[') host = rest.substr(0, rest.find(']') + 1);
    else host = rest.substr(0, rest.find(':'));
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::optional<std::pair<std::string, std::string>> ConfigModelConsole::ParseCredentials(const std::string& text) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto id = doc.find("accessKeyId");
    auto secret = doc.find("secretAccessKey");
    if (id == doc.end() || secret == doc.end() || !id->is_string() || !secret->is_string()) return std::nullopt;
    return std::make_pair(id->get<std::string>(), secret->get<std::string>());
}

const char* ConfigModelConsole::StorageName(Storage s) {
    switch (s) {
        case Storage::Ready: return "ready";
        case Storage::Failed: return "failed";
        default: return "none";
    }
}

std::string ConfigModelConsole::Selected(const ConsoleDropdown& d) {
    return Picked(d.options, d.value);
}

void ConfigModelConsole::Awake() {
    // The console must outlive scene changes, since its subscription and transfer lists carry on
    // across them.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    canvas = false;
    _initToken = ConfigModelManager::OnInit().Subscribe(this, [this] { OnConfigModelManagerInit(); });
    // These stay hidden until StorageSetup has a client.
    importObject = uploadObject = addFieldButtonContainerObject = false;
    variantDropdown.Clear();
    variantDropdown.interactable = false;
    importButton = false;
}

void ConfigModelConsole::OnDestroy() {
    fields.clear();
    _graveyard.clear();
    // The subscribed callback holds a plain this pointer, so it must be gone before the object is.
    ConfigModelManager::OnInit().Unsubscribe(_initToken);
}

// By now the event that retired these rows has returned, so they can be destroyed.
void ConfigModelConsole::Update() { _graveyard.clear(); }

void ConfigModelConsole::Open() {
    canvas = true;
    open = true;
}

void ConfigModelConsole::Close() {
    canvas = false;
    open = false;
}

void ConfigModelConsole::OnConfigModelManagerInit() {
    // The first init after an import click settles that import. The report's source tells whether
    // the remote variant became live or the manager fell back to another source.
    if (_pendingImport >= 0) {
        Transfer& t = _imports[static_cast<size_t>(_pendingImport)];
        t.done = true;
        const auto& report = ConfigModelManager::Report();
        if (report.source != "remote") t.error = "the variant did not load; the local model is live";
        _pendingImport = -1;
    }
    Init();
}

void ConfigModelConsole::Init() {
    adminModel = ConfigUtils::LoadRuntimeConfigModel();
    // A set-up cut off by a scene change (its host went with the scene) runs again now.
    const bool cutOff = _storageSetupStarted && !_storageSetupFinished && _storageSetupRun.expired();
    if (adminModel && (firstInit || cutOff)) StartStorageSetup();

    modelTypes.clear();
    std::vector<std::string> options;
    const auto& abt = ConfigUtils::ABTTypes();
    for (const auto& [type, fieldInfos] : ConfigModelManager::TypeFieldInfoMap()) {
        // The A/B test types are left out of the browser. modelTypes and options grow together, so
        // a dropdown value indexes both.
        if (std::find(abt.begin(), abt.end(), type) != abt.end()) continue;
        modelTypes.push_back(type);
        // Drops the two-character prefix: "CMReward" is listed as "Reward".
        options.push_back(type->name.size() > 2 ? type->name.substr(2) : type->name);
    }
    modelDropdown.Replace(std::move(options));
    // The item and property lists still describe the previous model until this rebuilds them.
    OnModelDropdownValueChanged();

    initialised = true;
    firstInit = false;
}

void ConfigModelConsole::StartStorageSetup() {
    auto* host = Coroutines::CoroutineManager::Instance();
    // Leaves before the flags change, so a missing host does not count as a started set-up.
    if (!host) return;
    _storageSetupStarted = true;
    _storageSetupFinished = false;
    ++_storageSetups;
    host->StartExternalCoroutine(InitImportAndUpload());
}

void ConfigModelConsole::FailStorage(const std::string& message) {
    s3Manager.reset();
    _storage = Storage::Failed;
    // A failure counts as finished, so Init does not take it for a cut-off run and start it again.
    _storageSetupFinished = true;
    Log::Error(SETUP + message);
}

engine::Routine ConfigModelConsole::InitImportAndUpload() {
    // The routine's frame holds the token: it expires when the routine ends or is cut off.
    auto token = std::make_shared<int>(0);
    // Only a weak reference is kept here; a strong one would stop the token from expiring with the
    // routine.
    _storageSetupRun = token;
    return StorageSetup(engine::Ref<ConfigModelConsole>(this), std::move(token));
}

// Static, with a Ref in place of this, because the console may be destroyed while the request is
// pending.
engine::Routine ConfigModelConsole::StorageSetup(engine::Ref<ConfigModelConsole> self,
                                                 std::shared_ptr<int> /*token*/) {
    const ConfigProfile* profile = self->adminModel ? self->adminModel->Profile() : nullptr;
    if (!profile) {
        self->FailStorage("no active profile in the settings");
        co_return;
    }
    // Copied out of the profile, because another Init can replace adminModel while the routine
    // waits.
    const std::string location = profile->S3RuntimeCredentialFileUri;
    const std::string regionName = profile->S3BucketRegionEndPoint;
    const std::string endpoint = profile->S3Endpoint;
    const auto region = AWS::RegionEndpoint::GetBySystemName(regionName);
    std::shared_ptr<AWS::S3Manager> client;

    // A "://" marks an address to fetch the keys from; other text goes to the client's constructor
    // as it stands.
    if (location.find("://") != std::string::npos) {
        // The credentials travel in this reply: never in clear beyond this machine.
        if (!IsAllowedCredentialAddress(location)) {
            self->FailStorage("the credential address must be https, or http to this machine");
            co_return;
        }
        engine::WebRequestOptions options;
        options.timeoutSeconds = CREDENTIAL_TIMEOUT_SECONDS;
        options.connectTimeoutSeconds = static_cast<long>(CREDENTIAL_TIMEOUT_SECONDS);
        // Only the first address was checked, so a redirect to another one is not followed.
        options.maxRedirects = 0;
        options.maxBodyBytes = 64 * 1024;
        auto request = engine::WebRequest::Get(location, options);
        co_await engine::WaitForWebRequest(request);
        // The console may have gone during the wait; every use of self below relies on this test.
        if (!self) co_return;
        if (!request->error().empty()) {
            self->FailStorage(request->error());
            co_return;
        }
        // A fixed text: a parser's message could quote the secret.
        auto keys = ParseCredentials(request->text());
        if (!keys) {
            self->FailStorage("malformed S3 credential file content");
            co_return;
        }
        try {
            client = std::make_shared<AWS::S3Manager>(keys->first, keys->second, region, endpoint);
        } catch (const std::exception& e) {
            self->FailStorage(e.what());
            co_return;
        }
    } else {
        try {
            client = std::make_shared<AWS::S3Manager>(location, region, endpoint);
        } catch (const std::exception& e) {
            self->FailStorage(e.what());
            co_return;
        }
    }

    // The client must be in place before UpdateVariants, which returns at once without one.
    self->s3Manager = client;
    self->_storage = Storage::Ready;
    self->_storageSetupFinished = true;
    self->UpdateVariants();
    // Suggests a name that fits the variant pattern: a random value of 0.5 gives 499999.5, floored
    // to 499999, so "variant_499999_config_model".
    const int n = static_cast<int>(std::floor(engine::Random::value() * 999999.0));
    self->variantInputField.text = "variant_" + std::to_string(n) + "_config_model";
    self->importObject = true;
    self->uploadObject = true;
}

void ConfigModelConsole::UpdateVariants() {
    // Both controls go off first and come back only with a non-empty listing, so a failed or empty
    // one leaves import disabled.
    variantDropdown.interactable = false;
    importButton = false;
    if (!s3Manager || !adminModel || !adminModel->Profile()) return;
    // The reply may come after the console is destroyed, so the callback holds a Ref and tests it.
    engine::Ref<ConfigModelConsole> self(this);
    s3Manager->ListFiles(adminModel->Profile()->S3Bucket, ConfigUtils::S3ConfigModelVariantPath,
                         [self](const std::string& error, const std::vector<std::string>* files) {
                             if (self) self->OnListVariantFiles(error, files);
                         });
}

void ConfigModelConsole::OnListVariantFiles(const std::string& error, const std::vector<std::string>* files) {
    if (!error.empty()) {
        Log::Error("[ConfigModelConsole.OnListVariantObjects] " + error);
        return;
    }
    if (!files || files->empty()) return;
    variantFiles = *files;
    variantDropdown.Replace(variantFiles);
    variantDropdown.interactable = true;
    importButton = true;
}

void ConfigModelConsole::OnImportButtonClick() {
    if (!importButton) {
        Log::Warning("[ConfigModelConsole.OnImportButtonClick] no variant listed");
        return;
    }
    // An out-of-range selection gives an empty name, which the pattern check below turns into a
    // listed failure.
    const std::string name = Selected(variantDropdown);
    Transfer t{name, ConfigModelManager::RemoteConfigModelUri() + "variants/" + name, "", false};
    // The name comes from the listing and becomes part of an address.
    if (!IsValidVariantName(name)) {
        ListFailed(_imports, t, "OnImportButtonClick", "the variant name does not match " + std::string(VARIANT_NAME_PATTERN));
        return;
    }
    // Listed and marked pending before the load starts, so that an init raised during the call
    // already finds it.
    _imports.push_back(t);
    _pendingImport = static_cast<int>(_imports.size()) - 1;
    ConfigModelManager::LoadRemoteConfigModel(t.target);
}

void ConfigModelConsole::OnUploadButtonClick() {
    const std::string name = variantInputField.text;
    // The key is built before the checks so that a refused upload is still listed with its target.
    Transfer t{name, ConfigUtils::S3ConfigModelVariantPath + name + ".dat", "", false};
    if (!IsValidVariantName(name)) {
        ListFailed(_uploads, t, "OnUploadButtonClick", "the variant name does not match " + std::string(VARIANT_NAME_PATTERN));
        return;
    }
    if (!s3Manager || !adminModel || !adminModel->Profile()) {
        ListFailed(_uploads, t, "OnUploadButtonClick", "no storage client");
        return;
    }
    try {
        const std::string path = engine::Files::Combine(engine::Application::persistentDataPath(), TEMP_FILE_NAME);
        // The live model is serialized as it is now, with the console's edits, then compressed and
        // staged in a file, because the upload takes a path.
        const std::vector<uint8_t> bytes = Util::CompressionUtils::Compress(ConfigModelManager::Serialize());
        std::string error;
        if (!engine::Files::WriteBytes(path, bytes, &error)) throw std::runtime_error("cannot stage " + path);
        _uploads.push_back(t);
        // The callback keeps an index, since a later upload can reallocate the list and would
        // leave a reference dangling. Entries are only appended, so the index keeps its meaning.
        const size_t index = _uploads.size() - 1;
        engine::Ref<ConfigModelConsole> self(this);
        s3Manager->UploadFileAsync(path, adminModel->Profile()->S3Bucket, t.target, [self, index](const std::string& e) {
            if (!self) return;
            self->_uploads[index].done = true;
            self->_uploads[index].error = e;
            self->OnVariantUpload(e);
        });
    } catch (const std::exception& e) {
        ListFailed(_uploads, t, "OnUploadButtonClick", e.what());
    }
}

void ConfigModelConsole::OnVariantUpload(const std::string& error) {
    if (!error.empty()) Log::Error("[ConfigModelConsole.OnVariantUpload] " + error);
    // The list is refreshed after a failed upload as well.
    UpdateVariants();
}

void ConfigModelConsole::OnModelDropdownValueChanged() {
    // modelTypes was filled in the same order as the dropdown's options, so the value picks the
    // type directly.
    modelType = Picked(modelTypes, modelDropdown.value);
    modelItems.clear();
    itemIds.clear();
    // Without a type or a table the lists stay empty, and the editor ends up with no rows.
    if (modelType)
        if (auto table = ConfigModelManager::GetConfigModel(*modelType))
            for (const Record& r : table->rows()) {
                modelItems.push_back(r);
                itemIds.push_back(r->Id());
            }
    itemDropdown.Replace(itemIds);

    modelTypeFieldInfos.clear();
    if (const auto* all = FieldsOf(modelType)) modelTypeFieldInfos = *all;
    // The id is left out because it identifies the record. The property dropdown is built from
    // this filtered list, so its value must index _propertyFields and not modelTypeFieldInfos.
    _propertyFields = EditableFields(modelTypeFieldInfos);
    propertyIds.clear();
    for (const auto* f : _propertyFields) propertyIds.push_back(f->column);
    propertyDropdown.Replace(propertyIds);

    // A new model starts at its first record and first editable field, or at none when there are
    // none.
    modelItem = modelItems.empty() ? nullptr : modelItems.front();
    modelTypeFieldInfo = _propertyFields.empty() ? nullptr : _propertyFields.front();
    UpdatePropertyEditor();
}

void ConfigModelConsole::OnItemDropdownValueChanged() {
    // An out-of-range value picks no record, which clears the editor.
    modelItem = Picked(modelItems, itemDropdown.value);
    UpdatePropertyEditor();
}

void ConfigModelConsole::OnPropertyDropdownValueChanged() {
    modelTypeFieldInfo = Picked(_propertyFields, propertyDropdown.value);
    UpdatePropertyEditor();
}

void ConfigModelConsole::UpdatePropertyEditor() {
    // Old rows are retired rather than destroyed, so one that is still raising an event survives
    // until the next Update.
    for (auto& f : fields) _graveyard.push_back(std::move(f));
    fields.clear();
    const bool isArray = modelTypeFieldInfo && Reflection::IsArray(modelTypeFieldInfo->type);
    // Elements can be added only to an array field of a chosen record.
    addFieldButtonContainerObject = isArray && modelItem;
    if (!modelItem || !modelTypeFieldInfo) return;
    if (isArray) {
        const Value array = modelTypeFieldInfo->get(*modelItem);
        const size_t n = ConsoleValues::Length(array);
        // An array gets one row per element, numbered from 0, so an empty array shows none. A
        // plain field gets a single row with index -1.
        for (size_t i = 0; i < n; ++i) CreateField()->Init(modelItem, modelTypeFieldInfo, static_cast<int>(i));
    } else {
        CreateField()->Init(modelItem, modelTypeFieldInfo, -1);
    }
}

ConfigModelConsoleField* ConfigModelConsole::CreateField() {
    auto field = std::make_unique<ConfigModelConsoleField>();
    // The pointer stays valid when the vector grows, because only the owning unique_ptr moves and
    // not the row.
    ConfigModelConsoleField* raw = field.get();
    raw->OnRemoveRequest.Subscribe(this, [this](ConfigModelConsoleField* f) { OnFieldRemoveRequest(f); });
    fields.push_back(std::move(field));
    return raw;
}

void ConfigModelConsole::OnAddFieldButtonClick() {
    if (!modelItem || !modelTypeFieldInfo || !Reflection::IsArray(modelTypeFieldInfo->type)) return;
    const Value old = modelTypeFieldInfo->get(*modelItem);
    const size_t n = ConsoleValues::Length(old);
    // Builds an array one longer, copies the old elements and leaves the last at its default: [5,
    // 7] becomes [5, 7, 0] for ints.
    Value grown = ConsoleValues::MakeArray(modelTypeFieldInfo->type, n + 1);
    for (size_t i = 0; i < n; ++i) ConsoleValues::SetElement(grown, i, ConsoleValues::ElementAt(old, i));
    // The longer array must be stored before the new row is set up, since the row's index n exists
    // only there. If the field refuses it, no row appears.
    if (!modelTypeFieldInfo->set(*modelItem, grown)) return;
    CreateField()->Init(modelItem, modelTypeFieldInfo, static_cast<int>(n));
}

void ConfigModelConsole::OnFieldRemoveRequest(ConfigModelConsoleField* field) {
    auto it = std::find_if(fields.begin(), fields.end(), [field](const auto& f) { return f.get() == field; });
    // A row that is no longer listed, such as one already retired, is ignored, so a repeated
    // request removes nothing more.
    if (it == fields.end()) return;
    // Read now, because the move below leaves the list entry null.
    const int index = field->Index();
    // The row is raising its own event: it goes at the next frame.
    _graveyard.push_back(std::move(*it));
    fields.erase(it);
    if (!modelItem || !modelTypeFieldInfo) return;
    const Value array = modelTypeFieldInfo->get(*modelItem);
    // Removing the only element stores an empty array; no rows are left to renumber.
    if (ConsoleValues::Length(array) < 2) {
        modelTypeFieldInfo->set(*modelItem, ConsoleValues::MakeArray(modelTypeFieldInfo->type, 0));
        return;
    }
    // For [5, 7, 9], removing index 1 stores [5, 9]. The bound at 0 keeps a negative index from
    // turning into a huge size_t.
    modelTypeFieldInfo->set(*modelItem, ConsoleValues::Without(array, static_cast<size_t>(std::max(index, 0))));
    // Later rows still carry their old indexes; after the example above, rows 0 and 2 become 0 and
    // 1, so each edits its own element again.
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetIndex(static_cast<int>(i));
}

}  // namespace Quobix::Config
