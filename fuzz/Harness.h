#pragma once
// What every harness shares: the libFuzzer entry point and quiet logs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
inline void Quiet() {
    static bool done = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}
}  // namespace fuzz
