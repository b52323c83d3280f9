/*
 * Links the extras placed in a map to the running match. Awake does no set-up itself: it publishes
 * a function in Links::InitExtra, and calling that runs Init on the manager it is given. Init
 * settles what is unlocked, destroys or arms the extras accordingly and registers the manager with
 * the match. ProcessCapture depends on the vorl and view stored by Init; it ignores captures by
 * other vorls and branches on the object's tag.
 */
#include "game/match/extras/ExtraManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/App.h"
#include "game/foundation/Links.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"
#include "game/match/extras/CorkCannon.h"
#include "game/match/extras/ExtraUIView.h"

namespace Quobix::Extra {

namespace {
void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& list) {
    for (auto& go : list)
        if (go) engine::GameObject::Destroy(go.get());
}
}  // namespace

void ExtraManager::Awake() {
    Links::InitExtra.Set([](engine::GameObject* manager, engine::GameObject* view, Vorl* user) {
        ExtraManager* m = manager ? manager->GetComponent<ExtraManager>() : nullptr;
        if (m) m->Init(view ? view->GetComponent<ExtraUIView>() : nullptr, user);
    });
}

void ExtraManager::Init(ExtraUIView* view, Vorl* user) {
    extraUIView = view;
    playerVorl = user;
    // Outside the cohort the three flags stay as they were, so extras still at the default false
    // are removed below. Inside it a missing config value counts as 0, which a rank of 0 already
    // meets.
    if (App::IsLiveops0Cohort()) {
        const int rank = RankManager::Instance() ? RankManager::Instance()->CachedRank() : 0;
        feverUnlocked = rank >= Links::ConfigInt("fever_unlock_level").value_or(0);
        factoryUnlocked = rank >= Links::ConfigInt("factory_unlock_level").value_or(0);
        corkUnlocked = rank >= Links::ConfigInt("cork_unlock_level").value_or(0);
    }
    chaseModeUnlocked = Tuning::Get<BlackVorlConfig>().ChaseModeEnabled;
    if (!factoryUnlocked) DestroyAll(factories);
    if (!feverUnlocked) DestroyAll(feverBalls);
    for (auto& cannon : corkCannons) {
        if (!cannon) continue;
        if (corkUnlocked) cannon->Init(user, corkObject);
        else engine::GameObject::Destroy(cannon->gameObject());
    }
    if (!chaseModeUnlocked) DestroyAll(chaseModeBalls);
    if (BaseGameManager* m = BaseGameManager::Instance.get()) m->extraManager = this;
}

void ExtraManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    Vorl* user = playerVorl.get();
    if (!fob || !user || vorlId != user->PlayerId()) return;
    FallingObject* fo = fob->GetFallingObject();
    if (!fo) return;
    if (fo->HasObjectTag("factory")) {
        // The tag alone does not start a burst; the object must also be one of the listed
        // factories.
        for (const auto& f : factories)
            if (f.get() == fob->gameObject()) ReleaseFactory(fob->gameObject());
    } else if (fo->HasObjectTag("fever_ball")) {
        ExtraUIView* view = extraUIView.get();
        // A running timer blocks a second ball, so two bonus levels do not stack. Level 18 still
        // passes and becomes 19.
        if (user->Level() > FEVER_MAX_LEVEL || (view && view->HungryMode())) return;
        user->SetLevel(user->Level() + 1);
        engine::Ref<Vorl> ref(user);
        auto end = [ref] {
            // The vorl may be gone when the timer ends. The drop counts from the level held at
            // that moment: 6 raised to 7 and then grown to 9 ends at 8.
            if (!ref) return;
            ref->WillLevelDown = true;
            ref->SetLevel(ref->Level() - 1);
        };
        if (view) view->ShowHungryMode(HUNGRY_SECONDS, end);
    } else if (fo->HasObjectTag("cork")) {
        if (BaseGameManager* m = BaseGameManager::Instance.get()) m->UnregisterFallingObject(fo);
        engine::GameObject::Destroy(fob->gameObject());
    }
}

void ExtraManager::ReleaseFactory(engine::GameObject* factory) {
    if (factoryItemObjects.empty()) return;
    const engine::Prefab& item = factoryItemObjects[engine::Random::Range(0, static_cast<int>(factoryItemObjects.size()))];
    Vorl* user = playerVorl.get();
    const engine::Vector3 c = user->transform()->position();
    const float r = user->Size() * 0.5f;
    for (int j = 0; j < FACTORY_ITEMS; ++j) {
        // 0.62831855 is a tenth of a full turn in radians, so it must change together with
        // FACTORY_ITEMS. Copy 0 goes to +z and copy 5 to -z; a vorl of size 4 gives a ring of
        // radius 2.
        const float a = static_cast<float>(j) * 0.62831855f;
        const engine::Vector3 dir(std::sin(a), 0, std::cos(a));
        engine::GameObject* go = engine::Instantiate(item, {c.x + r * dir.x, 2.f, c.z + r * dir.z}, engine::Quat::identity,
                                                     factory->transform()->parent());
        if (!go) continue;
        ++_released;
        if (auto* rb = go->GetComponent<engine::Rigidbody>())
            rb->set_velocity(dir * factoryItemForce.x +
                             engine::Vector3(0, factoryItemForce.y * (1.f + engine::Random::Range(0.f, 1.f)), 0));
    }
}

}  // namespace Quobix::Extra
