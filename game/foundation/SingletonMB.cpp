#include "game/foundation/SingletonMB.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace QuobixPackages::Tech {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Log the class name alone, as the engine names component types.
    if (size_t p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
    return name;
}

}  // namespace QuobixPackages::Tech
