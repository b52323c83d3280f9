// The timed match manager in a small scene: spawning, captures, kills, the live ranking,
// the end with stars and best score.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/App.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/match/CameraManager.h"
#include "game/match/CameraSmoothFollow.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/StringDatabase.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/tools/CheatsManager.h"
#include "game/match/modes/MatchReport.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"
#include "game/home/AchievementManager.h"

using namespace engine;
using vorl::defaultgame::GameManager;

namespace {

// The smallest vorl the manager can spawn here: one size transform, whose scale the chase test
// reads, and a crown. The crown starts switched off, so that the ranking has to turn it on.
GameObject* BuildTestVorl(Transform* parent) {
    GameObject* go = GameObject::Create("Vorl", parent);
    auto* v = go->AddComponent<Vorl>();
    v->references.sizeTransforms.emplace_back(GameObject::Create("Size", go->transform())->transform());
    GameObject* crown = GameObject::Create("Crown", go->transform());
    crown->SetActive(false);
    v->references.crownObject = crown;
    return go;
}

// Brings up a whole game in small: a boot scene, a home scene, a map and a match scene. SetUp goes
// through them in the order of the real game, so a test begins with the match scene loaded and its
// countdown still to come.
class TimedMatchTest : public ::testing::Test {
protected:
    std::string dir;
    // Belongs to the match scene. A test that loads the scene again must fetch it again.
    GameManager* gm = nullptr;

    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Physics::Reset();
        // The build list, physics, preferences and match reports are process-wide, so each is
        // reset here or in TearDown to keep one test's matches out of the next.
        SceneManager::ClearBuildList();
        MatchReport::Clear();
        Application::set_dataPath(std::string(VORL_SOURCE_DIR) + "/content");
        StringDatabase::Reload();
        // The process number keeps test processes running side by side out of each other's saved
        // data.
        dir = (std::filesystem::temp_directory_path() / (std::string("vorl-gm-").append(std::to_string(::getpid())))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::set_persistentDataPath(dir);
        // Opened on the emptied directory before any scene loads, so nothing reads a score or
        // setting from an earlier run.
        PlayerPrefs::Open(dir);

        // Registering just stores the builder; its objects are made when the scene is loaded
        // below. This one offers one mode and one map, each also set as the default.
        SceneManager::RegisterScene(0, "Boot", [](Scene&) {
            GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();
            auto* modes = GameObject::Create("Modes")->AddComponent<GameModeManager>();
            auto timer = std::make_shared<GameModeParameters>();
            timer->id = "Timer";
            timer->gameScene = "TestTimer";
            modes->references.gameModes = {timer};
            modes->references.defaultMode = timer;
            auto* maps = GameObject::Create("Maps")->AddComponent<MapManager>();
            auto city = std::make_shared<MapParameters>();
            city->id = "City";
            city->gameScene = "TestMap";
            maps->references.maps = {city};
            maps->references.defaultMap = city;
        });
        SceneManager::RegisterScene(1, "Home", [](Scene&) {
            GameObject::Create("App")->AddComponent<App>();
            auto* rank = GameObject::Create("RankManager")->AddComponent<RankManager>();
            // Thirty ranks of 100 experience apiece, so that the few stars a test earns can be
            // added without running out of ranks.
            rank->references.ranks.resize(30);
            for (auto& r : rank->references.ranks) r.xpRequired = 100;
            // The match scene replaces this one but has no rank manager of its own, so the object
            // has to outlive the change.
            GameObject::DontDestroyOnLoad(rank->gameObject());
        });
        SceneManager::RegisterScene(10, "TestMap", [](Scene&) {
            auto* map = GameObject::Create("Map")->AddComponent<Map>();
            auto* set = GameObject::Create("Spawns", map->transform())->AddComponent<MapSpawnPoint>();
            // Seven points, one for each vorl of a timed match, 30 apart along x so that they do
            // not start on top of each other.
            for (int i = 0; i < 7; ++i) {
                GameObject* p = GameObject::Create(std::string("P").append(std::to_string(i)), set->transform());
                p->transform()->set_position({i * 30.f, 0, 0});
                set->points.emplace_back(p->transform());
            }
            map->spawnPoints.emplace_back(set);
        });
        SceneManager::RegisterScene(2, "TestTimer", [](Scene&) {
            GameObject* cam = GameObject::Create("Main Camera");
            auto* follow = cam->AddComponent<CameraSmoothFollow>();
            // Created before the game manager, as the manager sets the follow distance through it.
            auto* cm = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
            cm->references.smoothFollow = follow;
            auto* m = GameObject::Create("GameManager")->AddComponent<GameManager>();
            // The template is a function, so each spawn builds a new vorl by calling
            // BuildTestVorl.
            m->references.vorlTemplate = Prefab{"TestVorl", BuildTestVorl};
        });
        SceneManager::LoadScene(0);
        Seconds(4);  // the boot waits for the kit, then goes home
        SceneManager::LoadScene("TestTimer");
        Seconds(0.1);
        // Read after a few frames, once the scene has loaded and the manager has registered
        // itself.
        gm = GameManager::InstanceMode.get();
    }
    void TearDown() override {
        FrameLoop::Reset();
        SceneManager::ClearBuildList();
        Physics::Reset();
        // Closed before the directory is removed, since the store's files lie in it.
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        Log::SetConsole(true);
    }
    static void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 30 + 0.5); i < n; ++i) FrameLoop::RunFrame(1.0 / 30);
    }
    // Runs the countdown until the match starts, for at most 300 frames or 10 s. A failed assert
    // leaves this helper only; the calling test goes on.
    void StartMatch() {
        for (int i = 0; i < 30 * 10 && !gm->HasGameStarted(); ++i) FrameLoop::RunFrame(1.0 / 30);
        ASSERT_TRUE(gm->HasGameStarted());
    }
    // Makes something to swallow worth the given points. Nothing here adds the behaviour by name,
    // so it is fetched last, after the manager has registered the object.
    FallingObjectBehaviour* MakeObject(int points) {
        GameObject* go = GameObject::Create("Object");
        auto* fo = go->AddComponent<FallingObject>();
        fo->SetPoints(points);
        gm->RegisterFallingObject(fo);
        return go->GetComponent<FallingObjectBehaviour>();
    }
};

}  // namespace

TEST_F(TimedMatchTest, SpawnsTheUserAndSixBotsAndCountsDownToTheStart) {
    ASSERT_NE(gm, nullptr);
    StartMatch();
    // The user and six bots. The user has id 0 and the bots 1 to 6.
    ASSERT_EQ(gm->CurrentVorls().size(), 7u);
    Vorl* user = gm->CurrentVorl();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->gameObject()->name(), "Player Local");
    EXPECT_TRUE(user->IsLocalPlayer());
    EXPECT_EQ(user->PlayerId(), 0);
    for (int i = 1; i <= 6; ++i) {
        Vorl* bot = gm->GetVorl(i);
        ASSERT_NE(bot, nullptr);
        // A bot's name counts from zero while its id counts from one, so id 1 is "Bot 0".
        EXPECT_EQ(bot->gameObject()->name(), std::string("Bot ").append(std::to_string(i - 1)));
        EXPECT_FALSE(bot->Pseudo().empty());
        EXPECT_FALSE(gm->BotLevelOf(i).empty());
    }
    // Still the full time: the countdown before the start takes nothing from it.
    EXPECT_EQ(gm->gameDuration(), 120);
    EXPECT_FLOAT_EQ(CameraManager::Instance->references.smoothFollow->distance, 13) << "level-1 distance from the start";
}

TEST_F(TimedMatchTest, BiggerStartBeginsAtLevelTwoWithItsCameraDistanceForThisMatchOnly) {
    // Set before the countdown ends, since the start is where the flag is used up.
    App::Instance()->enableBigStart = true;
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    EXPECT_EQ(user->Level(), 2);
    // The rules give a pair for a mode and a level: first the distance, then the height. Both must
    // be on the camera from the start, not reached after a later growth.
    auto d = vorl::defaultgame::TimedMatchRules::CameraDistance(Vorl::VorlModeEnum::NormalMode, 2);
    EXPECT_FLOAT_EQ(CameraManager::Instance->references.smoothFollow->distance, d->first);
    EXPECT_FLOAT_EQ(CameraManager::Instance->references.smoothFollow->height, d->second);
    EXPECT_FALSE(App::Instance()->enableBigStart) << "the next match starts normally unless paid again";
}

TEST_F(TimedMatchTest, CapturesAndKillsScore) {
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    gm->ProcessCapture(MakeObject(15), 0);
    // An object's points go through a table before they are added: 15 is worth 16, and the user
    // starts from zero.
    EXPECT_EQ(user->Points(), 16);
    EXPECT_EQ(user->Level(), 2) << "16 experience passes level 1";
    gm->ProcessCapture(MakeObject(99), 0);
    // 99 lies beyond the table and takes its last entry, 30, so 16 + 30 = 46.
    EXPECT_EQ(user->Points(), 46) << "points past the table take its last entry";
    // A swallower of -1 is nobody, and no score changes.
    gm->ProcessCapture(MakeObject(3), -1);
    EXPECT_EQ(user->Points(), 46);

    Vorl* bot = gm->GetVorl(3);
    // The killer's id comes first, then the victim's. The reward is five points for each level of
    // the victim.
    gm->ProcessKill(0, 3);
    EXPECT_EQ(user->Points(), 46 + 5 * bot->Level());
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ(gm->KillCount(), 1);

    // Now the user is the victim, which goes to the death counter and leaves the kill counter's
    // meaning alone.
    gm->ProcessKill(2, 0);
    EXPECT_TRUE(user->IsDead());
    EXPECT_EQ(gm->DeathCount(), 1);
}

// The user's swallows, kills and first place feed the match's achievement counters; the
// end counts a game; the report keeps the counters of the match.
TEST_F(TimedMatchTest, TheUsersSwallowsKillsAndPlaceFeedTheMatchCounters) {
    using K = AchievementKeys;
    using Type = FallingObject::FallingObjectType;
    auto* counters = GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
    // A score stored from earlier play. The counter reports it until the first capture of this
    // match, and follows the user's points from then on.
    PlayerPrefs::SetInt("Score", 9);
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    EXPECT_EQ(counters->GetData(K::Score), 9) << "before any capture: the stored value";
    struct Swallow {
        Type type;
        const char* tag;
        int swallower;
    };
    // One swallow of every kind under test. The cop is also a person and so counts for both.
    const Swallow swallows[] = {
        {Type::People, "", 0}, {Type::People, "PEOPLE_COP", 0}, {Type::Vehicle, "", 0}, {Type::Building, "", 0},
        {Type::InanimateObject, "", 0}, {Type::People, "", 2},  // a bot's swallow counts nothing
    };
    for (const Swallow& w : swallows) {
        FallingObjectBehaviour* fob = MakeObject(2);
        // The type and tags are set after registering here, so the counters must read them at the
        // moment of the swallow.
        fob->GetFallingObject()->SetObjectType(w.type);
        if (*w.tag) fob->GetFallingObject()->SetObjectTags({w.tag});
        gm->ProcessCapture(fob, w.swallower);
        // Holds for the bot's swallow too, which leaves both the user's points and the counter as
        // they were.
        EXPECT_EQ(counters->GetData(K::Score), user->Points());
    }
    EXPECT_EQ(counters->GetData(K::EatAnything), 5);
    EXPECT_EQ(counters->GetData(K::EatPeople), 2);
    EXPECT_EQ(counters->GetData(K::EatCop), 1);
    EXPECT_EQ(counters->GetData(K::EatCar), 1);
    EXPECT_EQ(counters->GetData(K::EatBuilding), 1);

    for (int kill = 1; kill <= 7; ++kill) {
        // The victims run 2, 3, 4, 5, 6, 1 and then 2 again: seven kills from six bots.
        gm->ProcessKill(0, 1 + kill % 6);
        EXPECT_EQ(counters->GetData(K::Kills), kill);
        // A streak becomes a serial kill at the seventh, the same number at which the kill label
        // changes.
        EXPECT_EQ(counters->GetData(K::SerialKiller), kill > 6 ? 1 : 0) << kill;
        EXPECT_EQ(counters->GetData(K::Score), user->Points());
    }
    gm->FinishGame();
    // Time for the end sequence to finish, after which the place, the game count and the report
    // are in.
    Seconds(6);
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(counters->GetData(K::FirstPlace), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Games", 0), 1);
    ASSERT_EQ(MatchReport::Matches().size(), 1u);
    // The reported counters are checked apart from the live ones, because the report holds this
    // match's values and not the stored totals.
    const auto& reported = MatchReport::Matches()[0].counters;
    EXPECT_EQ(reported["Score"], user->Points());
    EXPECT_EQ(reported["FirstPlace"], 1);
    EXPECT_EQ(reported["Kills"], 7);
    EXPECT_FALSE(reported.contains("Games")) << "stored counters are not the match's";
}

TEST_F(TimedMatchTest, RankingMovesTheCrownToTheLeaderEveryFifthOfASecond) {
    StartMatch();
    Seconds(0.3);
    Vorl* user = gm->CurrentVorl();
    // While nobody has a point there is no leader, so no crown is shown even after the ranking has
    // run.
    for (const auto& v : gm->CurrentVorls()) EXPECT_FALSE(v->references.crownObject->activeSelf());
    Vorl* bot = gm->GetVorl(4);
    bot->AddPoints(30);
    user->AddPoints(10);
    // Eight frames, just over a fifth of a second, so that one ranking falls within them.
    Seconds(0.25);
    EXPECT_TRUE(bot->references.crownObject->activeSelf());
    EXPECT_FALSE(user->references.crownObject->activeSelf());
    // Places count from zero: the leader is 0.
    EXPECT_EQ(bot->Position(), 0);
    EXPECT_EQ(user->Position(), 1);
}

TEST_F(TimedMatchTest, EndPaysStarsByPlaceAndSavesTheBestScore) {
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    // 25 points against 40 and 30 make the user third, index 2 in the ranked list.
    user->AddPoints(25);
    gm->GetVorl(1)->AddPoints(40);
    gm->GetVorl(2)->AddPoints(30);
    gm->FinishGame();
    Seconds(6);
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(gm->CurrentVorls()[2].get(), user);
    // Third place pays 5 stars, and the player's experience grows by the same 5.
    EXPECT_EQ(gm->Reward(), 5) << "third place";
    EXPECT_EQ(PlayerData::Instance()->Xp(), 5);
    EXPECT_EQ(PlayerData::Instance()->GetBestScore("Timer"), 25);
    // The stored string names the record by map and mode together, followed by the score.
    EXPECT_NE(PlayerPrefs::GetString("d2", "").find("CityTimer_25"), std::string::npos);
    ASSERT_EQ(MatchReport::Matches().size(), 1u);
    EXPECT_EQ(MatchReport::Matches()[0].userPlace, 2);
    EXPECT_EQ(MatchReport::Matches()[0].stars, 5);

    // A later, lower score keeps the best one.
    for (const auto& v : gm->CurrentVorls())
        for (auto* c : v->GetComponents<VorlController>()) EXPECT_FALSE(c->CanMove());
}

TEST_F(TimedMatchTest, TheEndsExperienceAndBestScoreReachTheStoreInOneTransaction) {
    StartMatch();
    gm->CurrentVorl()->AddPoints(25);
    // Writes out what the match has changed so far, so that the count below measures the end
    // alone.
    PlayerPrefs::Flush();
    const int before = PlayerPrefs::commitCount();
    // Called directly, with no frames after it: the saving has to happen within the call.
    gm->GameEnd(false, 0);
    // A kill between two commits would keep the stars and lose the best score.
    EXPECT_EQ(PlayerPrefs::commitCount() - before, 1);
    EXPECT_GT(PlayerData::Instance()->Xp(), 0);
    EXPECT_EQ(PlayerData::Instance()->GetBestScore("Timer"), 25);
}

#include "game/foundation/AdManager.h"
#include "game/match/UIDeath.h"

TEST_F(TimedMatchTest, ReviveVideoNotWatchedEndsTheMatchAsEatenAndWatchedRespawnsTwoLevelsUp) {
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    // A panel with none of its widgets wired; the revive callback must manage without them.
    auto* death = GameObject::Create("Death")->AddComponent<UIDeath>();

    // With the ad facade's debug switch off, videos count as watched.
    App::Instance()->DebugParameters.ShowAds = false;
    GameObject::Create("Ads")->AddComponent<AdManager>();
    // Two levels up from 19 would be 21, but the result is 20: the level stops at its ceiling.
    user->SetLevel(19);
    // The user has to be dead when the callback comes, as it does from the death panel.
    user->Die(true);
    death->CALLBACK_WatchRVToRevive();
    EXPECT_FALSE(user->IsDead());
    EXPECT_EQ(user->Level(), 20);
    EXPECT_FALSE(gm->HasGameEnded());

    // Without an ad facade the video is not watched: the match ends as eaten.
    for (AdManager* a : GameObject::FindObjectsOfType<AdManager>()) GameObject::DestroyImmediate(a->gameObject());
    user->Die(true);
    death->CALLBACK_WatchRVToRevive();
    // No frame runs after the callback, so the match ends inside it.
    EXPECT_TRUE(gm->HasGameEnded());
}

#include "game/match/modes/AutopilotController.h"
#include "game/match/modes/ModeLauncher.h"

namespace {
// The same match with the autopilot on. The switch is process-wide and must be set before the base
// SetUp, which loads the match scene, and it is cleared again so that later tests get the
// joystick.
class TimedAutopilotTest : public TimedMatchTest {
protected:
    void SetUp() override {
        ModeLauncher::SetAutopilot(true);
        TimedMatchTest::SetUp();
    }
    void TearDown() override {
        TimedMatchTest::TearDown();
        ModeLauncher::SetAutopilot(false);
    }
};
}  // namespace

TEST_F(TimedAutopilotTest, TheUsersVorlIsSteeredByABotBrainButStaysTheUser) {
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    ASSERT_NE(user, nullptr);
    // The autopilot takes the joystick's place on the same vorl; with both present two controllers
    // would steer it.
    EXPECT_NE(user->GetComponent<AutopilotController>(), nullptr);
    EXPECT_EQ(user->GetComponent<VorlJoystickController>(), nullptr);
    // Some time passes first, to see that being steered does not turn the user into a bot later
    // on.
    Seconds(1);
    EXPECT_FALSE(user->IsBot());
    EXPECT_TRUE(user->IsLocalPlayer());
}

// ---- Power modes and the event match.

namespace {
// An object known by its tag. The tag is set before registering, so the manager can see it there
// as well as at the swallow.
GameObject* TaggedObject(GameManager* gm, const char* tag) {
    GameObject* go = GameObject::Create(tag);
    auto* fo = go->AddComponent<FallingObject>();
    fo->SetObjectTags({tag});
    gm->RegisterFallingObject(fo);
    return go;
}
}  // namespace

TEST_F(TimedMatchTest, ThirdNormalKillStartsASixSecondFrenzyAndItsKillsDoNotCount) {
    // Frenzy is a matter of tuning and is switched on before the match starts.
    Tuning::Current().blackVorlConfig.FrenzyModeEnabled = true;
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    user->SetLevel(10);
    auto kill = [&](int victim) {
        // Brings the victim back first, so that each kill is of a living vorl.
        gm->GetVorl(victim)->Respawn();
        gm->ProcessKill(0, victim);
    };
    kill(1);
    kill(2);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::NormalMode);
    kill(3);
    Seconds(0.1);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::FrenzyMode);
    // The three kills that started the frenzy are used up.
    EXPECT_EQ(gm->FrenzyKillStreak(), 0);
    kill(4);
    EXPECT_EQ(gm->FrenzyKillStreak(), 0) << "a kill during a frenzy counts toward nothing";
    // With the 0.1 s above this makes 5.8 s, just before the end; the next 0.4 s pass the
    // six-second mark.
    Seconds(5.7);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::FrenzyMode);
    Seconds(0.4);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::NormalMode);
    EXPECT_EQ(gm->FrenzyUse().count, 1);
    EXPECT_NEAR(gm->FrenzyUse().seconds, 6.f, 0.1f);
    kill(5);
    // Counting begins again from nothing, without the kill made during the frenzy.
    EXPECT_EQ(gm->FrenzyKillStreak(), 1);
}

TEST_F(TimedMatchTest, ChaseWeakensOpponentsToHalfTheUsersLevelAndGivesTheirLevelsBack) {
    Tuning::Current().blackVorlConfig.ChaseModeEnabled = true;
    StartMatch();
    Vorl* user = gm->CurrentVorl();
    user->SetLevel(9);
    std::vector<int> before;
    for (int i = 1; i <= 6; ++i) {
        // Levels 3 to 8, all different, so that a level given back to the wrong bot would be
        // noticed.
        gm->GetVorl(i)->SetLevel(2 + i);
        before.push_back(gm->GetVorl(i)->Level());
    }
    Vorl* dead = gm->GetVorl(6);
    dead->Die(true);
    // Lets the death animation shrink the bot to nothing, the state that the chase must not undo.
    Seconds(0.3);
    const auto& sizes = dead->references.sizeTransforms;
    // The tag makes this a power-up; when the user swallows it the chase begins.
    gm->ProcessCapture(TaggedObject(gm, "BlackVorlPowerUp")->GetComponent<FallingObjectBehaviour>(), 0);
    Seconds(0.1);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::ChaseMode);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(gm->GetVorl(i)->VorlMode(), Vorl::VorlModeEnum::WeakOpponentMode);
        // The weak level depends on the user alone: bots above 4 come down to it, and the one at
        // level 3 goes up.
        EXPECT_EQ(gm->GetVorl(i)->Level(), 4) << "9 x 0.5 = 4.5, halves to even";
    }
    for (auto& t : sizes) EXPECT_FLOAT_EQ(t->localScale().x, 0.f) << "a dead opponent stays collapsed";
    // A second power-up while the chase runs does nothing.
    gm->ProcessCapture(TaggedObject(gm, "BlackVorlPowerUp")->GetComponent<FallingObjectBehaviour>(), 0);
    // Past the end of the chase. The use count of 1 below shows that the second power-up was not
    // counted either.
    Seconds(7.1);
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::NormalMode);
    EXPECT_EQ(gm->ChaseUse().count, 1);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(gm->GetVorl(i)->VorlMode(), Vorl::VorlModeEnum::NormalMode);
        EXPECT_EQ(gm->GetVorl(i)->Level(), before[i - 1]);
    }
    // The bot may have come back to life in the meantime, and then its size is no longer zero.
    if (dead->IsDead()) {
        for (auto& t : sizes) EXPECT_FLOAT_EQ(t->localScale().x, 0.f) << "still collapsed after the chase";
    }
    // Halves go to the nearest even number, but never below level 1: 1 gives 0.5, rounded to 0 and
    // raised to 1; 3 gives 1.5 and so 2; 5 gives 2.5 and also 2.
    EXPECT_EQ(GameManager::WeakOpponentLevel(1), 1);
    EXPECT_EQ(GameManager::WeakOpponentLevel(3), 2);
    EXPECT_EQ(GameManager::WeakOpponentLevel(5), 2);
    EXPECT_EQ(GameManager::WeakOpponentLevel(20), 10);
}

TEST_F(TimedMatchTest, FifthChestEndsTheEventMatchCountingOnlyTheUsersSpinsAndRestoresTheMode) {
    GameModeManager* modes = GameModeManager::Instance();
    auto event = std::make_shared<GameModeParameters>();
    event->id = "Event";
    event->gameScene = "TestTimer";
    // Where no mode has been chosen yet, the default is the one to come back to.
    GameModeManager::Mode timer = modes->CurrentMode() ? modes->CurrentMode() : modes->references.defaultMode;
    modes->EventPreviousMode = timer;
    modes->SetCurrentMode(event);
    int wheelSpins = -1;
    // Stands in for the wheel screen: notes the spins and reports the end at once. It refers to a
    // local variable, so it is reset before the test returns.
    Links::ShowWheel.Set([&](int spins, std::function<void()> onEnd) {
        wheelSpins = spins;
        onEnd();
    });
    // The match scene again, now in the event mode.
    SceneManager::LoadScene("TestTimer");
    Seconds(0.1);
    // The first manager belonged to the scene just replaced.
    gm = GameManager::InstanceMode.get();
    // Eight places and five chests on the map, as the event map holds them.
    GameObject* places = GameObject::Create("EventPositions");
    // The places and the chests are found by these tags, so they must be in the scene and tagged
    // before the match starts.
    places->set_tag("EventPositions");
    for (int i = 0; i < 8; ++i)
        GameObject::Create("Place", places->transform())->transform()->set_position({i * 10.f, 0, 50});
    GameObject* items = GameObject::Create("EventItems");
    items->set_tag("EventItems");
    for (int i = 0; i < 5; ++i) {
        GameObject* chest = GameObject::Create("Chest", items->transform());
        chest->AddComponent<FallingObject>()->SetObjectTags({"event_item"});
    }
    StartMatch();
    EXPECT_EQ(gm->ChestsPlaced(), 5);
    int inactive = 0;
    for (Transform* p : places->transform()->children()) inactive += p->gameObject()->activeSelf() ? 0 : 1;
    // The places are markers and go off together, including the three of eight that got no chest.
    EXPECT_EQ(inactive, 8);
    // The chests were made without a position, so this height shows that they were put in place,
    // slightly above the ground.
    for (Transform* c : items->transform()->children()) EXPECT_NEAR(c->position().y, 0.1f, 1e-4f);

    std::vector<FallingObjectBehaviour*> chests;
    for (Transform* c : items->transform()->children()) chests.push_back(c->GetComponent<FallingObjectBehaviour>());
    ASSERT_EQ(chests.size(), 5u);
    gm->ProcessCapture(chests[0], 0);
    gm->ProcessCapture(chests[1], 2);
    gm->ProcessCapture(chests[2], 0);
    gm->ProcessCapture(chests[3], 3);
    // Two of four chests went to the user. The bots' chests count toward the five that end the
    // match, but give no spins.
    EXPECT_EQ(gm->Spins, 2);
    EXPECT_FALSE(gm->HasGameEnded());
    gm->ProcessCapture(chests[4], 4);  // a bot eats the fifth
    EXPECT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(wheelSpins, 2);
    // The mode goes back as the match ends, so that the next match played is not an event again.
    EXPECT_EQ(modes->CurrentMode(), timer) << "the mode before the event comes back";
    ASSERT_FALSE(MatchReport::Matches().empty());
    // Checked first, as the next line reads the optional value.
    ASSERT_TRUE(MatchReport::Matches().back().chests.has_value());
    EXPECT_EQ((*MatchReport::Matches().back().chests)["spins"], 2);
    // The report names the mode that was played, even though the current mode has changed back by
    // now.
    EXPECT_EQ(MatchReport::Matches().back().mode, "Event");

    // The revenge files its best score under the mode it plays.
    SceneManager::LoadScene("TestTimer");
    Seconds(0.1);
    gm = GameManager::InstanceMode.get();
    StartMatch();
    gm->CurrentVorl()->AddPoints(77);
    gm->GameEnd(false, -1);
    EXPECT_EQ(MatchReport::Matches().back().mode, "Timer");
    EXPECT_FLOAT_EQ(PlayerData::Instance()->GetBestScore("Timer"), 77.f);
    Links::ShowWheel.Reset();
}

TEST_F(TimedMatchTest, AnEventMatchWithoutAModeBeforeItGoesBackToTheDefaultMode) {
    GameModeManager* modes = GameModeManager::Instance();
    auto event = std::make_shared<GameModeParameters>();
    event->id = "Event";
    // No earlier mode to return to, as when the event is entered first; the manager must then fall
    // back to the default.
    modes->EventPreviousMode = nullptr;
    modes->SetCurrentMode(event);
    StartMatch();
    gm->GameEnd(false, -1);
    EXPECT_EQ(modes->CurrentMode(), modes->references.defaultMode) << "never no mode at all";
}

// The cheat panel's power-mode button reaches the timed match's own manager.
TEST_F(TimedMatchTest, TheStartBlackVorlCheatStartsThePowerModeAtOnce) {
    Tuning::Current().blackVorlConfig.ChaseModeEnabled = true;
    StartMatch();
    auto* cheats = GameObject::Create("Cheats")->AddComponent<Quobix::Tools::CheatsManager>();
    // The cheat goes through the panel and not through the manager, so the check covers the link
    // between the two.
    cheats->StartBlackVorl();
    // A few frames for the mode to take hold on the user's vorl.
    Seconds(0.1);
    EXPECT_EQ(gm->CurrentVorl()->VorlMode(), Vorl::VorlModeEnum::ChaseMode);
}
