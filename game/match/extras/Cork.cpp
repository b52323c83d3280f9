/*
 * Moves a cork through its states and keeps the plugged vorl's Corked flag and Cork reference in
 * step with them. Init starts the flight, a falling notice over an open vorl plugs it, and Update
 * either removes the cork when the flight is over or pins it to the vorl until the plug time is
 * used up. If it stops falling or loses its vorl while plugged, it returns to flight with a fresh
 * time limit. Ways out of the plug that still have the vorl go through Unplug.
 */
#include "game/match/extras/Cork.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"

namespace Quobix::Extra {

namespace {
engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0, v.z}; }
}  // namespace

// Needed right after the cork is created: without it initTime stays 0, and Update removes the cork
// once the clock is past 2.5 s.
void Cork::Init(Vorl* vorl) {
    playerVorl = vorl;
    if (!fallingObject) fallingObject = GetComponent<FallingObject>();
    if (FallingObject* fo = fallingObject.get()) {
        fo->SetSizeRequired(0);
        fo->SetBotSizeRequired(0);
        fo->RegisterFallingStateListener(this);
    }
    initTime = engine::Time::time();
    state = CorkState::Fired;
    transform()->set_localScale(engine::Vector3(0.25f));
}

Vorl* Cork::VorlTakingIt() const {
    // The vorl whose opening the cork lies over: the one that is swallowing it.
    BaseGameManager* m = BaseGameManager::Instance.get();
    // With no list of vorls to search, the vorl given so far is taken without a distance test.
    if (!m) return playerVorl.get();
    const engine::Vector3 p = Flat(transform()->position());
    Vorl* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* v = ref.get();
        if (!v || v->IsDead()) continue;
        const float d = engine::Vec3::Distance(p, Flat(v->transform()->position()));
        // Half the size plus a margin of 0.5: a vorl of size 4 takes corks up to 2.5 units from
        // its centre, measured on the ground.
        if (d > v->Size() * 0.5f + 0.5f) continue;
        if (!best || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

void Cork::OnFallingStateChanged(bool falling) {
    if (falling) {
        if (state != CorkState::Fired) return;
        // It plugs the vorl that takes it, never the user's because a bot took it.
        Vorl* taker = VorlTakingIt();
        // A vorl holds one cork at a time. A second one stays in flight and runs out its time.
        if (!taker || taker->Corked) return;
        // The cork must have sunk below a height equal to the vorl's size, so one passing high
        // above doesn't plug it.
        if (transform()->position().y >= taker->Size()) return;
        playerVorl = taker;
        taker->Corked = true;
        taker->Cork = gameObject();
        state = CorkState::Corked;
        corkedInitTime = engine::Time::time();
        lastPlayerVorlForwardedPosition = taker->ForwardDirection();
        return;
    }
    if (state == CorkState::Corked) {
        state = CorkState::Fired;
        initTime = engine::Time::time();
        Unplug();
    }
}

void Cork::Unplug() {
    Vorl* v = playerVorl.get();
    // Releases the vorl only while it still refers to this cork; otherwise a late call could undo
    // another cork's plug.
    if (v && v->Cork.get() == gameObject()) {
        v->Corked = false;
        v->Cork = nullptr;
    }
}

void Cork::Remove() {
    if (BaseGameManager* m = BaseGameManager::Instance.get())
        if (fallingObject) m->UnregisterFallingObject(fallingObject.get());
    engine::GameObject::Destroy(gameObject());
}

void Cork::Update() {
    Vorl* v = playerVorl.get();
    const float now = engine::Time::time();
    switch (state) {
        case CorkState::Fired: {
            if (now - initTime > FLIGHT_SECONDS) {
                Remove();
                return;
            }
            if (v) {
                // The cork grows towards the vorl's size over 1.35, a tenth of the remaining gap
                // each frame. For size 2.7 the goal is 2, so the first frame goes from 0.25 to
                // 0.425.
                const engine::Vector3 target(v->Size() / 1.35f);
                transform()->set_localScale(engine::Vec3::Lerp(transform()->localScale(), target, 0.1f));
            }
            break;
        }
        case CorkState::Corked: {
            if (!v) {
                state = CorkState::Fired;
                initTime = now;
                return;
            }
            const engine::Vector3 target(v->Size() / 1.35f);
            transform()->set_localScale(engine::Vec3::Lerp(transform()->localScale(), target, 0.5f));
            const engine::Vector3 at = v->transform()->position();
            transform()->SetPositionAndRotation({at.x, 0, at.z}, engine::Quat::identity);
            // The position is set by hand each frame, so speed left in the body would carry the
            // cork off in between.
            if (auto* rb = GetComponent<engine::Rigidbody>()) {
                rb->set_velocity(engine::Vec3::zero);
                rb->set_angularVelocity(engine::Vec3::zero);
            }
            const engine::Vector3 heading = v->ForwardDirection();
            // Steering shakes the cork loose faster.
            if (heading != lastPlayerVorlForwardedPosition) corkedInitTime -= SHAKE_SECONDS;
            lastPlayerVorlForwardedPosition = heading;
            if (now - corkedInitTime > PLUG_SECONDS) {
                Unplug();
                if (auto* c = capsuleCollider.get()) {
                    c->set_radius(0.1f);
                    c->set_height(0.1f);
                }
                // From here Update no longer holds the cork in place.
                state = CorkState::Complete;
                transform()->set_position({at.x, -0.1f, at.z});
            }
            break;
        }
        case CorkState::Complete: break;
    }
}

// A cork disabled while plugging would otherwise leave its vorl marked as corked.
void Cork::OnDisable() { Unplug(); }

Vorl* Cork::Plugged() const { return state == CorkState::Corked ? playerVorl.get() : nullptr; }

}  // namespace Quobix::Extra
