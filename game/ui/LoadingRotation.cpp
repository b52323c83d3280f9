/*
 * Applies one frame's share of the turn at each update.
 */
#include "game/ui/LoadingRotation.h"

#include "engine/core/Time.h"

void LoadingRotation::Update() { transform()->Rotate(m_Rotation * engine::Time::deltaTime(), false); }
