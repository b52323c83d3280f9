/*
 * Reads the lists of A/B tests from JSON and finds the group that the tester picked. LoadShipped
 * reads the file and hands its text to FromJson, falling back to empty lists when either step
 * fails. Cohort reads the picked name from PlayerPrefs, and GetUID looks for that name in the
 * groups held in _abTest.
 */
#include "game/tools/ABTestController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"

namespace Quobix::Tools {

using engine::Log;

namespace {
// A missing key or a value of another type gives an empty string; calling get on a non-string
// would throw.
std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<ABTestSettings> ABTestSettings::FromJson(const std::string& text) {
    // The false turns off exceptions, so bad text comes back as a discarded value, which the next
    // check catches.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("[ABTestSettings] not a JSON object");
        return std::nullopt;
    }
    ABTestSettings out;
    auto tests = doc.find("_tests");
    // An object without "_tests" is valid and simply has no tests, while a "_tests" of the wrong
    // type rejects the whole document.
    if (tests == doc.end()) return out;
    if (!tests->is_array()) {
        Log::Error("[ABTestSettings] \"_tests\" is not a list");
        return std::nullopt;
    }
    for (const auto& t : *tests) {
        if (!t.is_object()) {
            Log::Warning("[ABTestSettings] a test that is not an object is skipped");
            continue;
        }
        ABTest test;
        test.Title = Text(t, "Title");
        // The groups sit under the same key as the outer list, one level down. A test without such
        // a list is kept, with its title and no groups.
        if (auto groups = t.find("_tests"); groups != t.end() && groups->is_array())
            for (const auto& g : *groups) {
                if (!g.is_object()) {
                    Log::Warning("[ABTestSettings] a group that is not an object is skipped");
                    continue;
                }
                test._tests.push_back({Text(g, "TestName"), Text(g, "UUID")});
            }
        out._tests.push_back(std::move(test));
    }
    return out;
}

ABTestSettings ABTestSettings::LoadShipped() {
    const std::string path = engine::Files::Combine(engine::Application::dataPath(), "dev/ABTestSettings.json");
    auto text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    if (!text) {
        Log::Warning("[ABTestSettings] cannot read " + path);
        return {};
    }
    auto s = FromJson(*text);
    // A rejected document ends in the same empty lists as an unreadable file; only the log tells
    // them apart.
    return s ? *s : ABTestSettings{};
}

void ABTestController::Awake() {
    if (!Instance.Keep(this)) return;
}

void ABTestController::OnDestroy() { Instance.Clear(this); }

std::optional<std::string> ABTestController::Cohort() {
    // Asking for the key first keeps "nothing picked" apart from a stored empty name.
    if (!engine::PlayerPrefs::HasKey(OVERRIDE_KEY)) return std::nullopt;
    return engine::PlayerPrefs::GetString(OVERRIDE_KEY);
}

std::optional<std::string> ABTestController::GetUID() const {
    auto cohort = Cohort();
    if (!cohort) return std::nullopt;
    for (const auto& test : _abTest._tests)
        for (const auto& g : test._tests)
            if (g.TestName == *cohort) return g.UUID;
    // The stored name outlives the lists, so a pick that no loaded group carries ends here with no
    // UUID.
    return std::nullopt;
}

}  // namespace Quobix::Tools
