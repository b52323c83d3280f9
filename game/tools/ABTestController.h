#pragma once
// The A/B debug window's test lists and the tester's stored pick. The pick is read only
// by the window: it changes neither the kit's cohort nor the model's A/B groups.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace Quobix::Tools {

struct TestGroup {
    std::string TestName;
    std::string UUID;
};

struct ABTest {
    std::string Title;
    std::vector<TestGroup> _tests;
};

struct ABTestSettings {
    std::vector<ABTest> _tests;
    // {"_tests": [{"Title": "...", "_tests": [{"TestName": "...", "UUID": "..."}]}]}.
    // A malformed document gives none (logged); a malformed entry is skipped (logged).
    static std::optional<ABTestSettings> FromJson(const std::string& text);
    // content/dev/ABTestSettings.json of the data folder; empty lists when it cannot be read.
    static ABTestSettings LoadShipped();
};

class ABTestController : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<ABTestController> Instance;
    static constexpr const char* OVERRIDE_KEY = "Override_PlayerPref";

    ABTestSettings _abTest;
    std::string Json;  // set with the object; nothing reads it

    void Awake() override;
    void OnDestroy() override;

    // The stored pick, or none.
    static std::optional<std::string> Cohort();
    // The UUID of the first group, tests and groups in list order, named as the pick.
    std::optional<std::string> GetUID() const;
};

}  // namespace Quobix::Tools
