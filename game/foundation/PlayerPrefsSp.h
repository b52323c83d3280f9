#pragma once
#include <string>

// Bools over integer player preferences (1 true, 0 false).
class PlayerPrefsSp {
public:
    static void SetBool(const std::string& id, bool b);
    // False when the key is absent (b false too); otherwise b = (stored int is 1) and true.
    static bool GetBool(const std::string& id, bool& b);
};
