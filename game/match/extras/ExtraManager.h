#pragma once
// The map extras: factories that burst into a ring of objects, fever balls that give a
// level for 5 s, cork cannons and chase-mode balls. Removes the locked ones at set-up,
// arms the cannons and reacts to the user's captures.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

class Vorl;
class FallingObjectBehaviour;

namespace Quobix::Extra {

class ExtraUIView;
class CorkCannon;

class ExtraManager : public engine::MonoBehaviour {
public:
    static constexpr int FACTORY_ITEMS = 10;
    static constexpr float HUNGRY_SECONDS = 5.f;
    static constexpr int FEVER_MAX_LEVEL = 18;

    std::vector<engine::Prefab> factoryItemObjects;
    std::vector<engine::Ref<engine::GameObject>> factories;
    engine::Vector3 factoryItemForce{6, 6, 0};
    std::vector<engine::Ref<engine::GameObject>> feverBalls;
    engine::Prefab corkObject;
    std::vector<engine::Ref<CorkCannon>> corkCannons;
    std::vector<engine::Ref<engine::GameObject>> chaseModeBalls;
    engine::Ref<ExtraUIView> extraUIView;
    engine::Ref<Vorl> playerVorl;
    bool factoryUnlocked = false, feverUnlocked = false, corkUnlocked = false, chaseModeUnlocked = false;

    void Awake() override;
    void Init(ExtraUIView* view, Vorl* user);
    void ProcessCapture(FallingObjectBehaviour* fob, int vorlId);
    // Copies released by factories so far.
    int Released() const { return _released; }

private:
    void ReleaseFactory(engine::GameObject* factory);
    int _released = 0;
};

}  // namespace Quobix::Extra
