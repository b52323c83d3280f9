/*
 * Keeps the loaded translation tables, the language setting and the resolved current language in
 * one shared Table. Loading, clearing and changing the setting end in Refresh, which resolves the
 * language again and raises the change event only when the name differs. Lookups then go through
 * CurrentLanguage to the entry. There is no locking, so calls must not overlap between threads.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/text/Language.h"

namespace engine {
namespace {

struct Table {
    std::map<std::string, std::map<std::string, LocalizedEntry>> languages;
    std::string setting;
    std::string current = "English";
    Event<> changed;
};
// Created on first use and never destroyed, so it can be reached from static constructors and
// destructors elsewhere.
Table& T() {
    static Table* t = new Table();
    return *t;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Ignores case but returns the table's own spelling, which the exact lookup in GetEntry needs:
// "french" finds "French". The pointer refers to a map key and dies with Clear.
const std::string* FindLanguage(const std::string& name) {
    std::string want = Lower(name);
    for (auto& [lang, entries] : T().languages)
        if (Lower(lang) == want) return &lang;
    return nullptr;
}

std::string Resolve() {
    Table& t = T();
    std::string wanted = t.setting.empty() ? Languages::System() : t.setting;
    // With no tables there is nothing to match, so the wish is kept as it stands.
    if (t.languages.empty()) return wanted;
    if (const std::string* l = FindLanguage(wanted)) return *l;
    if (wanted.rfind("Chinese", 0) == 0) {
        for (const char* alt : {"Chinese", "ChineseSimplified", "ChineseTraditional"})
            if (const std::string* l = FindLanguage(alt)) return *l;
    }
    if (const std::string* l = FindLanguage("English")) return *l;
    // The map is not empty here, so begin() is valid; it is the first language in name order.
    return t.languages.begin()->first;
}

void Refresh() {
    std::string now = Resolve();
    if (now == T().current) return;
    // Stored before the event is raised, because subscribers read the current language while
    // handling it.
    T().current = now;
    T().changed.Invoke();
}

}  // namespace

bool Localization::LoadText(const std::string& text, const std::string& language, const std::string& source) {
    // The false argument turns parse exceptions off; bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Localization: " + source + " is not a JSON object; " + language + " not loaded");
        return false;
    }
    // Creates the language if needed, so even an empty object registers it. Existing keys are
    // overwritten and the others stay.
    auto& entries = T().languages[language];
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        LocalizedEntry e;
        if (v.is_string()) {
            e.text = v.get<std::string>();
        } else if (v.is_object() && (!v.contains("text") || v["text"].is_string()) &&
                   (!v.contains("asset") || v["asset"].is_string())) {
            e.text = v.value("text", "");
            e.asset = v.value("asset", "");
        } else {
            // A bad entry is skipped with a warning, and the load still succeeds.
            Log::Warning("Localization: " + source + ": entry " + it.key() + " is neither a text nor {text, asset}");
            continue;
        }
        entries[it.key()] = std::move(e);
    }
    Refresh();
    return true;
}

bool Localization::LoadFile(const std::string& path, const std::string& language) {
    auto text = Files::ReadText(path, Files::MAX_DOCUMENT_BYTES);
    if (!text) {
        Log::Error("Localization: cannot read " + path);
        return false;
    }
    return LoadText(*text, language, path);
}

bool Localization::LoadFolder(const std::string& folder) {
    if (!Files::IsDirectory(folder)) {
        Log::Error("Localization: no table folder " + folder);
        return false;
    }
    bool ok = true;
    for (const std::string& name : Files::List(folder)) {
        const std::string ext = ".json";
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        // LoadFile stands before ok so that one failed file doesn't stop the rest from loading.
        // "French.json" loads as "French".
        ok = LoadFile(Files::Combine(folder, name), name.substr(0, name.size() - ext.size())) && ok;
    }
    return ok;
}

// The setting survives, but pointers from GetEntry become invalid.
void Localization::Clear() {
    T().languages.clear();
    Refresh();
}

std::vector<std::string> Localization::languages() {
    std::vector<std::string> out;
    for (auto& [l, e] : T().languages) out.push_back(l);
    return out;
}
bool Localization::HasLanguage(const std::string& language) { return FindLanguage(language) != nullptr; }

void Localization::SetLanguage(const std::string& language) {
    T().setting = language;
    Refresh();
}
const std::string& Localization::languageSetting() { return T().setting; }
const std::string& Localization::CurrentLanguage() {
    // The system locale may have been read before any table loaded.
    if (T().languages.empty()) T().current = Resolve();
    return T().current;
}

const LocalizedEntry* Localization::GetEntry(const std::string& key, const std::string& language) {
    auto l = T().languages.find(language);
    if (l == T().languages.end()) return nullptr;
    auto e = l->second.find(key);
    return e == l->second.end() ? nullptr : &e->second;
}
const LocalizedEntry* Localization::GetEntry(const std::string& key) { return GetEntry(key, CurrentLanguage()); }

// A miss leaves text untouched. An entry with only an asset is a hit with empty text, so
// GetTranslation returns an empty string for it, not the key.
bool Localization::TryGetTranslation(const std::string& key, std::string& text) {
    const LocalizedEntry* e = GetEntry(key);
    if (!e) return false;
    text = e->text;
    return true;
}
std::string Localization::GetTranslation(const std::string& key) {
    std::string text;
    return TryGetTranslation(key, text) ? text : key;
}

Event<>& Localization::OnLanguageChanged() { return T().changed; }

}  // namespace engine
