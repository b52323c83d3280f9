// Composite format strings (from translations and remote texts) over values of each kind.
#include "engine/text/Formatter.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string format = fuzz::Text(data, size);
    const std::vector<engine::FormatArg> args = {engine::FormatArg(-1234567), engine::FormatArg(3.25f),
                                                 engine::FormatArg(1e300), engine::FormatArg("text"),
                                                 engine::FormatArg(true), engine::FormatArg(uint64_t{18446744073709551615u})};
    engine::FormatResult r = engine::Formatter::TryFormat(format, args);
    if (r && r.text.size() > 64 * 1024) __builtin_trap();  // the output cap
    for (const auto& a : args) (void)engine::Formatter::TryToString(a, format);
    return 0;
}
