/*
 * Stores bools as integers, asking HasKey first on reads because GetInt's default of 0 would look
 * like a stored false.
 */
#include "game/foundation/PlayerPrefsSp.h"

#include "engine/storage/PlayerPrefs.h"

void PlayerPrefsSp::SetBool(const std::string& id, bool b) { engine::PlayerPrefs::SetInt(id, b ? 1 : 0); }

bool PlayerPrefsSp::GetBool(const std::string& id, bool& b) {
    if (!engine::PlayerPrefs::HasKey(id)) {
        b = false;
        return false;
    }
    b = engine::PlayerPrefs::GetInt(id, 0) == 1;
    return true;
}
