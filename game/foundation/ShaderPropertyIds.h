#pragma once
#include <string>

namespace Quobix::Rendering {

// Material properties are addressed by name in our engine; the name is the id.
struct ShaderPropertyIds {
    static inline const std::string Alpha = "_Alpha";
};

}  // namespace Quobix::Rendering
