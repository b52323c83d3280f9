/*
 * Keeps the running state of a match: its vorls, its falling objects, the captured mass, the
 * swallow counts and the reward. GameInit resets the match flags, captures by the current vorl add
 * mass while the match runs, and GameEnd hands that mass to the player data. GoHome reads it there
 * to choose the next scene, so GameEnd has to come first. Most ways out pass through an ad whose
 * callback can outlive this object; those that need the manager hold a reference and test it
 * before use.
 */
#include "game/match/BaseGameManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Tuning.h"
#include "game/match/StringDatabase.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/RankManager.h"
#include "game/home/AchievementKeys.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/foundation/Links.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"

namespace {
constexpr const char* TIPS_KEY = "TIPS";
constexpr const char* PILE_UP_SCENE = "JunkyardScene";
// A build index, so it has to follow any reordering of the scenes in the build list.
constexpr int HOME_SCENE = 1;
// A position in the game mode list, not an id: reordering that list changes which mode gets
// picked.
constexpr int EVENT_MODE_INDEX = 3;


}  // namespace

void BaseGameManager::Awake() { Instance.Set(this); }

void BaseGameManager::FixedUpdate() { engine::Physics::Simulate(engine::Time::deltaTime()); }

Vorl* BaseGameManager::CurrentVorl() const { return _currentVorl.get(); }

Vorl* BaseGameManager::GetVorl(int playerId) const {
    auto it = _currentVorlDictionary.find(playerId);
    return it == _currentVorlDictionary.end() ? nullptr : it->second.get();
}

// The list keeps every vorl added, while the dictionary keeps the last one for a player id. Adding
// a second vorl with the same id hides the first from GetVorl but not from SortVorls or
// SetMovable.
void BaseGameManager::AddVorl(Vorl* vorl) {
    if (!vorl) return;
    _currentVorls.emplace_back(vorl);
    _currentVorlDictionary[vorl->PlayerId()] = vorl;
}

void BaseGameManager::SetCurrentVorl(Vorl* vorl) { _currentVorl = vorl; }

void BaseGameManager::SortVorls(const std::function<bool(const Vorl&, const Vorl&)>& before) {
    // Dead references go first because the comparison dereferences both sides. The stable sort
    // then keeps vorls that compare equal in their previous order.
    std::erase_if(_currentVorls, [](const engine::Ref<Vorl>& v) { return !v; });
    std::stable_sort(_currentVorls.begin(), _currentVorls.end(),
                     [&](const engine::Ref<Vorl>& a, const engine::Ref<Vorl>& b) { return before(*a, *b); });
}

void BaseGameManager::AddFallingObject(FallingObjectBehaviour* fob) {
    if (!fob) return;
    _currentFallingObjects.insert(fob);
    _fallingObjectGrid.Add(fob);
}

// Orders by instance id and not by address, so the order does not depend on where objects lie in
// memory. Both pointers must be valid, as both are read.
bool ByInstanceId::operator()(const FallingObjectBehaviour* a, const FallingObjectBehaviour* b) const {
    return a->GetInstanceID() < b->GetInstanceID();
}

// Undoes AddFallingObject; the set and the grid have to change together, or one of them would keep
// an object the other has dropped.
void BaseGameManager::RemoveFallingObject(FallingObjectBehaviour* fob) {
    _currentFallingObjects.erase(fob);
    _fallingObjectGrid.Remove(fob);
}

void BaseGameManager::RegisterWithDefaultBehaviour(FallingObject* fo) {
    if (!fo) return;
    // A behaviour already on the object is kept. Otherwise a pooled object gets the deactivable
    // kind and any other the destroyable kind.
    FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>();
    if (!fob) {
        if (fo->PooledObject()) fob = fo->gameObject()->AddComponent<DeactivableFallingObject>();
        else fob = fo->gameObject()->AddComponent<DestroyableFallingObject>();
    }
    fob->SetGameManager(this);
    fob->SetFallingObject(fo);
    AddFallingObject(fob);
}

void BaseGameManager::UnregisterBehaviourOf(FallingObject* fo) {
    if (!fo) return;
    if (FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>()) RemoveFallingObject(fob);
}

void BaseGameManager::GameInit() {
    // The first callback freezes game time and the second sets it back to 1, whatever the scale
    // was before.
    Links::RegisterToInGameDisconnection([] { engine::Time::set_timeScale(0.f); },
                                         [] { engine::Time::set_timeScale(1.f); });
    if (AnalyticsController* analytics = QuobixServiceLocator::Analytics()) analytics->GameStart();
    _hasGameLoaded = false;
    _hasGameStarted = false;
    _hasGameEnded = false;
    // Without a mode manager or a current mode the id keeps its earlier value.
    if (GameModeManager* modes = GameModeManager::Instance(); modes && modes->CurrentMode())
        gameModeId = modes->CurrentMode()->id;
}

void BaseGameManager::GameStart() { CheckToShowExtraTime(); }

void BaseGameManager::CheckToShowExtraTime() {
    const bool enabled = Tuning::Get<ExtraTimeConfig>().ExtraTimeEnabled;
    // The tuning switch is tested first, so the link is not asked when extra time is off.
    ShouldShowExtraTime = enabled && Links::ShouldShowExtraTime();
}

void BaseGameManager::GameEnd(bool eaten, int position) {
    // Without a current vorl the match is reported with a score of 0.
    const int score = _currentVorl ? _currentVorl->Points() : 0;
    if (AnalyticsController* analytics = QuobixServiceLocator::Analytics())
        analytics->GameEnd(eaten, score, _killCount, position, std::nullopt);
    PlayerData::Instance()->CollectedMass = _massCollected;
}

void BaseGameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    // Only captures by the current vorl count, and only with the currency in use. With a size
    // multiplier of 0.5, an object worth 30 points adds 15 to the mass.
    if (!fob || !_currentVorl || vorlId != _currentVorl->PlayerId()) return;
    if (!Tuning::Get<CurrencyConfig>().UseCurrency) return;
    if (FallingObject* fo = fob->GetFallingObject())
        _massCollected += Tuning::Get<CurrencyConfig>().sizeMultiplier * static_cast<double>(fo->Points());
}

// Sorts each swallow into one of three counters: lost, swallowed at the bottom, or credited late.
// Only credited ones enter the size table, so a lost one leaves no trace there. Swallows after the
// end of the match are ignored.
void BaseGameManager::CountSwallow(int sizeRequired, bool atBottom, bool credited) {
    if (_hasGameEnded) return;
    if (!credited) {
        ++_swallows.lost;
        return;
    }
    if (atBottom) ++_swallows.swallowed;
    else ++_swallows.creditedLate;
    // Sizes outside the table go to its nearest end: with five entries, size 7 counts in entry 4
    // and size -1 in entry 0.
    const int size = engine::Mathf::Clamp(sizeRequired, 0, static_cast<int>(_swallows.bySize.size()) - 1);
    ++_swallows.bySize[static_cast<size_t>(size)];
}

void BaseGameManager::RewardAds(bool complete) {
    if (!complete) return;
    RankManager* ranks = RankManager::Instance();
    if (!ranks) {
        // Keep the stars rather than lose them.
        engine::Log::Error("[BaseGameManager] no rank manager; the doubled reward is not paid");
        return;
    }
    ranks->AddXpReward(_reward);
    // Cleared after paying, so a second call adds nothing.
    _reward = 0;
}

void BaseGameManager::FinishGame() {}

// Goes through the tips in order, one per call, and keeps the position in the preferences so that
// it carries on after a restart. With 10 tips, saved positions 0 to 9 give each tip in turn; from
// 10 on the choice is random.
std::string BaseGameManager::GetRandomTips() {
    const auto& tips = StringDatabase::LIST_TIPS;
    const int index = engine::PlayerPrefs::GetInt(TIPS_KEY, 0);
    if (index >= 0 && index < static_cast<int>(tips.size())) {
        engine::PlayerPrefs::SetInt(TIPS_KEY, index + 1);
        return std::string(tips[index]);
    }
    return std::string(tips[engine::Random::Range(0, static_cast<int>(tips.size()))]);
}

void BaseGameManager::CheckAnimalsAchievement(const std::string& animalId, const std::string& animalName) {
    if (Tuning::Get<CurrencyConfig>().UseCurrency) return;
    PlayerData* data = PlayerData::Instance();
    if (!data->HasCapturedAnimal(animalId)) {
        // The animal is recorded only after the banner, so 1 is added to count it already: the
        // first of 4 animals shows 0.25. An empty list shows a full bar and avoids dividing by
        // zero.
        const int listSize = static_cast<int>(data->animalList.size());
        const float ratio = listSize > 0
                                ? static_cast<float>(data->GetCapturedAnimalsCount() + 1) / static_cast<float>(listSize)
                                : 1.f;
        Links::SkinBanner->ShowAnimalNotification(animalName, ratio);
    }
    data->AddCapturedAnimal(animalId);
    Links::AchievementManager->SetPersistentData(AchievementKeys::Zoo, data->GetCapturedAnimalsCount());
}

void BaseGameManager::CheckEndGameAchievements() {
    if (Tuning::Get<CurrencyConfig>().UseCurrency) return;
    Links::AchievementManager->IncrementPersistentData(AchievementKeys::Games, 1);
    PlayerData* data = PlayerData::Instance();
    if (engine::PlayerPrefs::HasKey("j")) {
        const std::time_t now = std::time(nullptr);
        const std::time_t last = std::chrono::system_clock::to_time_t(data->GetLastTime());
        std::tm nowTm{}, nextTm{}, lastTm{};
        gmtime_r(&now, &nowTm);
        // Dates are compared in UTC, where adding 24 hours lands on the next calendar day. A last
        // game on Monday at 23:00 and one on Tuesday at 01:00 count as consecutive days, though
        // only two hours apart.
        std::time_t nextDayOfLast = last + 24 * 3600;
        gmtime_r(&nextDayOfLast, &nextTm);
        gmtime_r(&last, &lastTm);
        auto sameDate = [](const std::tm& a, const std::tm& b) {
            return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
        };
        // The next day raises the count, another game on the same day leaves it alone, and any
        // other date sets it back to 0.
        if (sameDate(nextTm, nowTm)) Links::AchievementManager->IncrementPersistentData(AchievementKeys::DaysPlayed, 1);
        else if (!sameDate(lastTm, nowTm)) Links::AchievementManager->SetPersistentData(AchievementKeys::DaysPlayed, 0);
    }
    // Has to follow the comparison above; done earlier, every game would look like a second one on
    // the same day.
    data->SetLastTimeAsNow();
    Links::RegisterUserSkinUse();
}

void BaseGameManager::DisableEventObjects() {
    for (const char* tag : {"EventPositions", "EventItems"}) {
        engine::GameObject* holder = engine::GameObject::FindWithTag(tag);
        if (!holder) continue;
        // Only the children are switched off; the tagged holder itself stays as it was.
        for (engine::Transform* child : holder->transform()->children()) child->gameObject()->SetActive(false);
    }
}

void BaseGameManager::InitExtra() {
    engine::GameObject* view = engine::GameObject::Find("ExtraUI");
    engine::GameObject* manager = engine::GameObject::Find("ExtraManager");
    // The manager object is required, whereas a missing view is passed on as null.
    if (!manager) return;
    Links::InitExtra(manager, view, _currentVorl.get());
}

void BaseGameManager::HalfTimeDone() { GameIsPaused = false; }

void BaseGameManager::GoHome() {
    // The pile-up screen needs both the currency in use and some mass handed over by GameEnd;
    // otherwise the player goes straight home.
    const bool pileUp = Tuning::Get<CurrencyConfig>().UseCurrency &&
                        PlayerData::Instance()->CollectedMass > 0;
    if (pileUp && engine::SceneManager::BuildIndexOf(PILE_UP_SCENE) >= 0) {
        engine::SceneManager::LoadScene(PILE_UP_SCENE);
        return;
    }
    // The mass stays unsaved for the pile-up screen; without that screen the player still gets home.
    if (pileUp) engine::Log::Error(std::string("[BaseGameManager] no scene \"") + PILE_UP_SCENE + "\" in the build list; going home");
    engine::SceneManager::LoadScene(HOME_SCENE);
}

void BaseGameManager::LoadHome() {
    // Pays what the wheel won at its plain value before the ad. If the results were paid already,
    // the cache is empty and this does nothing.
    if (App::IsLiveops0Cohort()) Links::RewardWheelResults(1);
    engine::Ref<BaseGameManager> self(this);
    QuobixServiceLocator::ShowFS([self] { if (self) self->GoHome(); }, "GameOver");
}

void BaseGameManager::LoadHomeWithRewarded() {
    engine::Ref<BaseGameManager> self(this);
    QuobixServiceLocator::ShowRV(
        [self](bool completed) {
            BaseGameManager* m = self.get();
            if (!m) return;
            if (App::IsLiveops0Cohort()) {
                // The multiplier applies to the whole wheel result but only in part to the reward,
                // of which just the extra share is paid here. In the event mode a configured 3
                // turns a reward of 50 into 100 extra; the default 2 leaves it at 50, and 1 makes
                // it 0.
                int multiplier = 2;
                if (m->gameModeId == "Event") {
                    multiplier = Links::ConfigInt("bonus_reward_multiplier").value_or(multiplier);
                    // Below 1 the extra reward would be negative and take stars away.
                    if (multiplier < 1) {
                        engine::Log::Warning("<color=orange>BaseGameManager:LoadHomeWithRewarded</color> "
                                             "bonus_reward_multiplier " + std::to_string(multiplier) + " is below 1; using 1");
                        multiplier = 1;
                    }
                    m->_reward *= multiplier - 1;
                }
                // An ad that was not completed still pays the wheel, at its plain value. The
                // reward is then left unpaid by RewardAds.
                Links::RewardWheelResults(completed ? multiplier : 1);
            }
            m->RewardAds(completed);
            m->GoHome();
        },
        "DoubleXP");
}

// The active scene is loaded again whether or not the ad was completed; only the big start depends
// on it. The flag is set before the load is requested. The callback captures nothing, so it does
// not need this manager to be alive.
void BaseGameManager::LoadHomeWithGetBiggerABTest() {
    QuobixServiceLocator::ShowRV(
        [](bool completed) {
            if (completed) App::Instance()->enableBigStart = true;
            if (engine::Scene* active = engine::SceneManager::GetActiveScene())
                engine::SceneManager::LoadScene(active->buildIndex());
        },
        "get_revenge");
}

// Without a completed ad the player goes home. Otherwise the event mode is selected and its match
// started, even if this manager is gone by then, since that path uses only shared services.
void BaseGameManager::LoadHomeWithEventGameMode() {
    engine::Ref<BaseGameManager> self(this);
    QuobixServiceLocator::ShowRV(
        [self](bool completed) {
            if (!completed) {
                if (self) self->GoHome();
                return;
            }
            GameModeManager* modes = GameModeManager::Instance();
            if (modes) {
                // The previous mode is stored only when it is not the event itself, so a second
                // event match in a row does not overwrite it.
                if (modes->CurrentMode() && modes->CurrentMode()->id != "Event")
                    modes->EventPreviousMode = modes->CurrentMode();
                const auto& list = modes->references.gameModes;
                if (EVENT_MODE_INDEX < static_cast<int>(list.size())) modes->SetCurrentMode(list[EVENT_MODE_INDEX]);
                else engine::Log::Error("BaseGameManager: no event mode record; the current mode is kept");
            }
            Links::PlayEventMatch();
        },
        "GetGameMode");
}

void BaseGameManager::KillPlayer() {
    if (_currentVorl) _currentVorl->Die(true);
}
void BaseGameManager::MaxPlayerSize() {
    if (_currentVorl) _currentVorl->SetLevel(20, false, 0.f);
}
void BaseGameManager::MinPlayerSize() {
    if (_currentVorl) _currentVorl->SetLevel(0, false, 0.f);
}

// Reaches every controller on each living vorl, as a vorl may carry more than one.
void BaseGameManager::SetMovable(bool canMove) {
    for (const engine::Ref<Vorl>& v : _currentVorls)
        if (v)
            for (VorlController* c : v->GetComponents<VorlController>()) c->SetCanMove(canMove);
}
