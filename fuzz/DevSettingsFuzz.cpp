// The developer tools' readers: the credential document of the storage set-up (fetched
// from the developer's address) and the A/B window's test lists.
#include "fuzz/Harness.h"
#include "game/tools/ABTestController.h"
#include "game/tools/ConfigModelConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text = fuzz::Text(data, size);
    if (auto keys = Quobix::Config::ConfigModelConsole::ParseCredentials(text)) (void)keys->second.size();
    if (auto settings = Quobix::Tools::ABTestSettings::FromJson(text))
        for (const auto& t : settings->_tests) (void)t._tests.size();
    return 0;
}
