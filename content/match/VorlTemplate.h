#pragma once
// The vorl's template: a kinematic body moved by TranslatePosition, its meshes, the
// shaft's solid colliders, the swallow, core, bottom and destroy triggers, the heading
// marker, the skin holder, the world-space canvas (experience ring, name label with rank
// icon, death timer) and the crown. Every mode spawns its players from it.
//
// Heights are world units below the ground (y = 0); widths are in diameters, because
// the size transforms scale x and z by the vorl's diameter.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

class Vorl;
struct VorlSizeChange;

namespace content::match {

// Top of the swallow trigger above the ground, so that it reaches resting objects.
inline constexpr float SWALLOW_TOP = 0.5f;
// The bottom trigger records the swallower; the destroy trigger, left at its bottom,
// completes the swallow. Both are thick enough that a falling object cannot step over.
inline constexpr float BOTTOM_TOP = -2.f;
inline constexpr float BOTTOM_BOTTOM = -5.f;
inline constexpr float DESTROY_TOP = -5.f;
inline constexpr float DESTROY_BOTTOM = -8.f;
// The swallow trigger ends below the destroy trigger, so that a falling object is
// captured before it leaves the swallow trigger and goes back to the ground layer.
inline constexpr float SWALLOW_BOTTOM = -9.5f;
// The shaft's ring of solids, in diameters (it is scaled by the diameter on all axes).
// Each segment is a lip at the hole's edge, its inner face leaning out as it goes down,
// over a wall that reaches far below: moving on, the vorl's rear lip pushes an object
// that has not fallen far yet forward and down into the shaft, not up onto the ground.
inline constexpr int SHAFT_SEGMENTS = 12;
inline constexpr float SHAFT_OUTER = 0.95f;     // radius of the ring's outer face
inline constexpr float SHAFT_LIP_DEPTH = 0.3f;  // the lip's height
inline constexpr float SHAFT_WALL = 0.7f;       // radius of the shaft below the lip
inline constexpr float SHAFT_DEPTH = 6.f;       // reaches below the destroy trigger at level 1

// The template; rim is the colour of the ring around the hole.
engine::Prefab VorlTemplate(const engine::Color& rim = engine::Color(0.2f, 0.6f, 1.f, 1.f));

// A vorl from the template, ready for its mode: id, layer index, user or bot, level 1.
Vorl* SpawnVorl(const engine::Vector3& at, int playerId, int layerIndex, bool localPlayer,
                engine::Transform* parent = nullptr);

// Keeps the shaft's solids at the vorl's diameter on all three axes, moving with the
// hole and its triggers.
class VorlShaft : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnVorlSizeChanged(const VorlSizeChange& change);
};

}  // namespace content::match
