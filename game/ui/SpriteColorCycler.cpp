/*
 * Computes a sprite's colour from the game clock instead of adding up steps, so the frame rate
 * does not affect the speed and cyclers with equal periods stay in phase. Update keeps the
 * position within the cycle in _progress, even without a renderer.
 */
#include "game/ui/SpriteColorCycler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void SpriteColorCycler::Awake() {
    _spriteRdr = GetComponent<engine::SpriteRenderer>();
    if (!_spriteRdr) engine::Log::Warning("[SpriteColorCycler] " + name() + " has no sprite renderer to colour");
}

void SpriteColorCycler::Update() {
    float period = cycleTime;
    // A cycle of no length would divide by zero: run at the shortest cycle the editor allows.
    if (!(period >= MIN_CYCLE_TIME)) {
        if (!_warnedCycleTime)
            engine::Log::Warning("[SpriteColorCycler] " + name() + ": cycleTime " + std::to_string(cycleTime) +
                                 " is too short; using " + std::to_string(MIN_CYCLE_TIME));
        _warnedCycleTime = true;
        period = MIN_CYCLE_TIME;
    }
    // At 12 seconds with a period of 5, t is 2.4 and the progress 0.4.
    const double t = static_cast<double>(engine::Time::time()) / period;
    _progress = static_cast<float>(t - std::floor(t));
    if (auto* sr = _spriteRdr.get()) sr->set_color(colorsCycleGradient.Evaluate(_progress));
}

void SpriteColorCycler::OnValidate() {
    cycleTime = std::clamp(cycleTime, MIN_CYCLE_TIME, MAX_CYCLE_TIME);
    _progress = 0.f;
}
