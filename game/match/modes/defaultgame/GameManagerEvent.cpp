// The event match: the timed match with treasure chests on the map's event places. The
// user's chests become prize-wheel spins; the fifth chest eaten by anybody ends it.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/home/UIEventScore.h"
#include "game/match/ChestIndicator.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/modes/defaultgame/UIManager.h"

using namespace engine;

namespace vorl::defaultgame {

namespace {
// Gives each direct child a random key and sorts by that key, so the children come back in random
// order. The result is a separate vector, so callers can destroy chests or drop entries without
// walking the holder's own child list. The holder must not be null.
std::vector<Transform*> ShuffledChildren(GameObject* holder) {
    std::vector<std::pair<float, Transform*>> keyed;
    for (Transform* c : holder->transform()->children()) keyed.emplace_back(Random::value(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Transform*> out;
    for (auto& [k, t] : keyed) out.push_back(t);
    return out;
}

// Null when the screen, its eventScore reference or the component is absent, so callers test the
// result before use.
vorl::battleroyalegame::UIEventScore* ScoreWidget() {
    UIManager* ui = UIManager::Instance.get();
    GameObject* go = ui ? ui->references.eventScore.get() : nullptr;
    return go ? go->GetComponent<vorl::battleroyalegame::UIEventScore>() : nullptr;
}
}  // namespace

// Pairs shuffled chests with shuffled places, one to one, until either runs out. With 7 chests and
// 5 places, five chests are placed and two destroyed; with 3 chests and 5 places, the two spare
// places are hidden. If either tagged holder is not found, the start event has been sent but
// nothing is placed and the score is not set up.
void GameManager::ProcessEventGameInit() {
    KitCalls::CustomEvent("event_game_start", KitCalls::Properties::object());
    GameObject* positions = GameObject::FindWithTag("EventPositions");
    GameObject* items = GameObject::FindWithTag("EventItems");
    if (!positions || !items) return;
    std::vector<Transform*> places = ShuffledChildren(positions);
    std::vector<Transform*> chests = ShuffledChildren(items);
    Canvas* canvas = UIManager::Instance ? UIManager::Instance->GetComponent<Canvas>() : nullptr;
    for (Transform* chest : chests) {
        if (places.empty()) {
            GameObject::Destroy(chest->gameObject());
            continue;
        }
        Transform* place = places.front();
        chest->set_position(place->position() + Vector3(0, 0.1f, 0));
        if (auto* indicator = chest->gameObject()->GetComponent<ChestIndicator>()) {
            // A canvas already set on the indicator is kept; the screen's canvas only fills an
            // empty one.
            if (!indicator->mainCanvas && canvas) indicator->mainCanvas = canvas;
            // Kept so that ProcessEventGameEnd can destroy the icon with the rest.
            _icons.emplace_back(indicator->Init());
        }
        if (auto* effect = chest->gameObject()->GetComponent<EventFallingObject>()) effect->Init();
        place->gameObject()->SetActive(false);
        // Taking the used place off the front gives the next chest a different one and leaves only
        // unused places for the loop below.
        places.erase(places.begin());
        ++_chestsPlaced;
    }
    for (Transform* left : places) left->gameObject()->SetActive(false);
    if (auto* score = ScoreWidget()) score->Init();
}

// A chest eaten by any player counts toward the end of the match, but only the user's own adds a
// spin. If the user eats two and the bots three, Spins is 2 and the fifth capture calls GameEnd.
void GameManager::ProcessEventCapture(FallingObjectBehaviour* fob, int vorlId) {
    GameObject* chest = fob->gameObject();
    if (auto* effect = chest->GetComponent<EventFallingObject>()) effect->HaveBeenEaten();
    Log::Info("<color=blue>[GameManager:ProcessCapture] Process capture of " + chest->name() + "</color>");
    if (auto* indicator = chest->GetComponent<ChestIndicator>()) indicator->Clean();
    if (_currentVorl && vorlId == _currentVorl->PlayerId()) {
        ++Spins;
        if (auto* score = ScoreWidget()) score->IncrementScore();
    }
    ++EventObjectsEaten;
    if (EventObjectsEaten >= EVENT_CHESTS_TO_END) GameEnd(false, -1);
}

void GameManager::ProcessEventGameEnd() {
    for (ChestIndicator* indicator : GameObject::FindObjectsOfType<ChestIndicator>()) indicator->Clean();
    for (const auto& icon : _icons)
        if (icon) GameObject::Destroy(icon.get());
    _icons.clear();
    KitCalls::CustomEvent("event_game_end", KitCalls::Properties{{"spins", Spins}});
    if (Spins > 0) {
        Ref<GameManager> self(this);
        // Spins is handed over here and zeroed further down, so the reset must stay after this
        // call. The callback tests its Ref first because the wheel may finish after this manager
        // is gone.
        const bool opened = Links::ShowWheel(Spins, [self] {
            if (self) self->OnWheelEnd();
        });
        // A wheel that cannot open keeps nothing back: the game-over screen leads home.
        if (!opened) Log::Warning("[GameManager.ProcessEventGameEnd] the prize wheel did not open; no spins are played");
    }
    Spins = 0;
    EventObjectsEaten = 0;
    if (GameModeManager* modes = GameModeManager::Instance()) {
        GameModeManager::Mode previous = modes->EventPreviousMode;
        // An event match started without a mode before it goes back to the default mode,
        // never to no mode at all.
        if (!previous) previous = modes->references.defaultMode;
        modes->SetCurrentMode(previous);
    }
}

void GameManager::OnWheelEnd() {
    if (!App::IsLiveops0Cohort()) Links::RewardWheelResults(1);
}

}  // namespace vorl::defaultgame
