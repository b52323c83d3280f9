#pragma once
// `--dev`: the developer objects exist only when it is given. Enable() makes the kept
// DebugManager at the first frame and adds the report's "dev" section.
namespace Quobix::Tools {

class DevTools {
public:
    static void Enable();
    static bool enabled();
};

}  // namespace Quobix::Tools
