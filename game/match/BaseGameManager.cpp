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
#include "game/match/MatchTuning.h"
#include "game/match/StringDatabase.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/RankManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"

engine::Ref<BaseGameManager> BaseGameManager::Instance;

namespace {
constexpr const char* TIPS_KEY = "TIPS";
constexpr const char* PILE_UP_SCENE = "JunkyardScene";
constexpr int HOME_SCENE = 1;
constexpr int EVENT_MODE_INDEX = 3;

int GetCounter(const std::string& name) { return MatchLinks::getPersistentData ? MatchLinks::getPersistentData(name) : 0; }
void SetCounter(const std::string& name, int v) {
    if (MatchLinks::setPersistentData) MatchLinks::setPersistentData(name, v);
}

// Without an ad facade (tools, tests) the way out goes on: an interstitial counts as
// shown, a rewarded video as not completed, so that nothing is paid for it.
void ShowInterstitial(std::function<void()> done, const std::string& placement) {
    if (AdManager* ads = QuobixServiceLocator::Ads()) {
        ads->ShowFS(std::move(done), placement);
        return;
    }
    engine::Log::Warning("[BaseGameManager] no ad facade; interstitial \"" + placement + "\" skipped");
    done();
}

void ShowRewarded(std::function<void(bool)> done, const std::string& placement) {
    if (AdManager* ads = QuobixServiceLocator::Ads()) {
        ads->ShowRV(std::move(done), placement);
        return;
    }
    engine::Log::Warning("[BaseGameManager] no ad facade; rewarded video \"" + placement + "\" not shown");
    done(false);
}
}  // namespace

void BaseGameManager::Awake() { Instance = this; }

void BaseGameManager::FixedUpdate() { engine::Physics::Simulate(engine::Time::deltaTime()); }

Vorl* BaseGameManager::CurrentVorl() const { return _currentVorl.get(); }

Vorl* BaseGameManager::GetVorl(int playerId) const {
    auto it = _currentVorlDictionary.find(playerId);
    return it == _currentVorlDictionary.end() ? nullptr : it->second.get();
}

void BaseGameManager::AddVorl(Vorl* vorl) {
    if (!vorl) return;
    _currentVorls.emplace_back(vorl);
    _currentVorlDictionary[vorl->PlayerId()] = vorl;
}

void BaseGameManager::SetCurrentVorl(Vorl* vorl) { _currentVorl = vorl; }

void BaseGameManager::SortVorls(const std::function<bool(const Vorl&, const Vorl&)>& before) {
    std::erase_if(_currentVorls, [](const engine::Ref<Vorl>& v) { return !v; });
    std::stable_sort(_currentVorls.begin(), _currentVorls.end(),
                     [&](const engine::Ref<Vorl>& a, const engine::Ref<Vorl>& b) { return before(*a, *b); });
}

void BaseGameManager::AddFallingObject(FallingObjectBehaviour* fob) {
    if (fob) _currentFallingObjects.insert(fob);
}

bool ByInstanceId::operator()(const FallingObjectBehaviour* a, const FallingObjectBehaviour* b) const {
    return a->GetInstanceID() < b->GetInstanceID();
}

void BaseGameManager::RemoveFallingObject(FallingObjectBehaviour* fob) { _currentFallingObjects.erase(fob); }

void BaseGameManager::RegisterWithDefaultBehaviour(FallingObject* fo) {
    if (!fo) return;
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
    if (MatchLinks::registerToInGameDisconnection)
        MatchLinks::registerToInGameDisconnection([] { engine::Time::set_timeScale(0.f); },
                                                  [] { engine::Time::set_timeScale(1.f); });
    if (AnalyticsController* analytics = QuobixServiceLocator::Analytics()) analytics->GameStart();
    _hasGameLoaded = false;
    _hasGameStarted = false;
    _hasGameEnded = false;
    if (GameModeManager* modes = GameModeManager::Instance(); modes && modes->CurrentMode())
        gameModeId = modes->CurrentMode()->id;
}

void BaseGameManager::GameStart() { CheckToShowExtraTime(); }

void BaseGameManager::CheckToShowExtraTime() {
    const bool enabled = MatchTuning::ExtraTime().ExtraTimeEnabled;
    ShouldShowExtraTime = enabled && MatchLinks::shouldShowExtraTime && MatchLinks::shouldShowExtraTime();
}

void BaseGameManager::GameEnd(bool eaten, int position) {
    const int score = _currentVorl ? _currentVorl->Points() : 0;
    if (AnalyticsController* analytics = QuobixServiceLocator::Analytics())
        analytics->GameEnd(eaten, score, _killCount, position, std::nullopt);
    PlayerData::Instance()->CollectedMass = _massCollected;
}

void BaseGameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    if (!fob || !_currentVorl || vorlId != _currentVorl->PlayerId()) return;
    if (!MatchTuning::Currency().UseCurrency) return;
    if (FallingObject* fo = fob->GetFallingObject())
        _massCollected += MatchTuning::Currency().sizeMultiplier * static_cast<double>(fo->Points());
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
    _reward = 0;
}

void BaseGameManager::FinishGame() {}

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
    if (MatchTuning::Currency().UseCurrency) return;
    PlayerData* data = PlayerData::Instance();
    if (!data->HasCapturedAnimal(animalId) && MatchLinks::showAnimalNotification) {
        const int listSize = static_cast<int>(data->animalList.size());
        const float ratio = listSize > 0
                                ? static_cast<float>(data->GetCapturedAnimalsCount() + 1) / static_cast<float>(listSize)
                                : 1.f;
        MatchLinks::showAnimalNotification(animalName, ratio);
    }
    data->AddCapturedAnimal(animalId);
    SetCounter("Zoo", data->GetCapturedAnimalsCount());
}

void BaseGameManager::CheckEndGameAchievements() {
    if (MatchTuning::Currency().UseCurrency) return;
    SetCounter("Games", GetCounter("Games") + 1);
    PlayerData* data = PlayerData::Instance();
    if (engine::PlayerPrefs::HasKey("j")) {
        const std::time_t now = std::time(nullptr);
        const std::time_t last = std::chrono::system_clock::to_time_t(data->GetLastTime());
        std::tm nowTm{}, nextTm{}, lastTm{};
        gmtime_r(&now, &nowTm);
        std::time_t nextDayOfLast = last + 24 * 3600;
        gmtime_r(&nextDayOfLast, &nextTm);
        gmtime_r(&last, &lastTm);
        auto sameDate = [](const std::tm& a, const std::tm& b) {
            return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
        };
        if (sameDate(nextTm, nowTm)) SetCounter("DaysPlayed", GetCounter("DaysPlayed") + 1);
        else if (!sameDate(lastTm, nowTm)) SetCounter("DaysPlayed", 0);
    }
    data->SetLastTimeAsNow();
    if (MatchLinks::registerUserSkinUse) MatchLinks::registerUserSkinUse();
}

void BaseGameManager::DisableEventObjects() {
    for (const char* tag : {"EventPositions", "EventItems"}) {
        engine::GameObject* holder = engine::GameObject::FindWithTag(tag);
        if (!holder) continue;
        for (engine::Transform* child : holder->transform()->children()) child->gameObject()->SetActive(false);
    }
}

void BaseGameManager::InitExtra() {
    engine::GameObject* view = engine::GameObject::Find("ExtraUI");
    engine::GameObject* manager = engine::GameObject::Find("ExtraManager");
    if (!manager) return;
    if (MatchLinks::initExtra) MatchLinks::initExtra(manager, view, _currentVorl.get());
}

void BaseGameManager::HalfTimeDone() { GameIsPaused = false; }

void BaseGameManager::GoHome() {
    const bool pileUp = MatchTuning::Currency().UseCurrency &&
                        PlayerData::Instance()->CollectedMass > 0;
    if (pileUp) engine::SceneManager::LoadScene(PILE_UP_SCENE);
    else engine::SceneManager::LoadScene(HOME_SCENE);
}

void BaseGameManager::LoadHome() {
    if (App::IsLiveops0Cohort() && MatchLinks::rewardWheelResults) MatchLinks::rewardWheelResults(1);
    engine::Ref<BaseGameManager> self(this);
    ShowInterstitial([self] { if (self) self->GoHome(); }, "GameOver");
}

void BaseGameManager::LoadHomeWithRewarded() {
    engine::Ref<BaseGameManager> self(this);
    ShowRewarded(
        [self](bool completed) {
            BaseGameManager* m = self.get();
            if (!m) return;
            if (App::IsLiveops0Cohort()) {
                int multiplier = 2;
                if (m->gameModeId == "Event") {
                    int v = 0;
                    if (MatchLinks::flatConfigInt && MatchLinks::flatConfigInt("bonus_reward_multiplier", v)) multiplier = v;
                    // Below 1 the extra reward would be negative and take stars away.
                    if (multiplier < 1) {
                        engine::Log::Warning("<color=orange>BaseGameManager:LoadHomeWithRewarded</color> "
                                             "bonus_reward_multiplier " + std::to_string(multiplier) + " is below 1; using 1");
                        multiplier = 1;
                    }
                    m->_reward *= multiplier - 1;
                }
                if (MatchLinks::rewardWheelResults) MatchLinks::rewardWheelResults(completed ? multiplier : 1);
            }
            m->RewardAds(completed);
            m->GoHome();
        },
        "DoubleXP");
}

void BaseGameManager::LoadHomeWithGetBiggerABTest() {
    ShowRewarded(
        [](bool completed) {
            if (completed) App::Instance()->enableBigStart = true;
            if (engine::Scene* active = engine::SceneManager::GetActiveScene())
                engine::SceneManager::LoadScene(active->buildIndex());
        },
        "get_revenge");
}

void BaseGameManager::LoadHomeWithEventGameMode() {
    engine::Ref<BaseGameManager> self(this);
    ShowRewarded(
        [self](bool completed) {
            if (!completed) {
                if (self) self->GoHome();
                return;
            }
            GameModeManager* modes = GameModeManager::Instance();
            if (modes) {
                if (modes->CurrentMode() && modes->CurrentMode()->id != "Event")
                    modes->EventPreviousMode = modes->CurrentMode();
                const auto& list = modes->references.gameModes;
                if (EVENT_MODE_INDEX < static_cast<int>(list.size())) modes->SetCurrentMode(list[EVENT_MODE_INDEX]);
                else engine::Log::Error("BaseGameManager: no event mode record; the current mode is kept");
            }
            if (MatchLinks::playEventMatch) MatchLinks::playEventMatch();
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

void BaseGameManager::SetMovable(bool canMove) {
    for (const engine::Ref<Vorl>& v : _currentVorls)
        if (v)
            for (VorlController* c : v->GetComponents<VorlController>()) c->SetCanMove(canMove);
}
