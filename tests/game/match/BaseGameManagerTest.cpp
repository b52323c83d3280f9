// What every mode's manager shares: the loading tips, the mass of the currency variant,
// the doubled reward and the ways out when no ad facade is there.
#include <unistd.h>

#include <filesystem>

#include "MatchFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "engine/ui/Canvas.h"
#include "game/match/BaseUIManager.h"
#include "game/match/StringDatabase.h"
#include "game/match/Vorl.h"
#include "game/foundation/Links.h"
#include "game/foundation/KitCalls.h"

using engine::GameObject;

namespace {

class PlainManager : public BaseGameManager {
public:
    void RegisterFallingObject(FallingObject*) override {}
    void UnregisterFallingObject(FallingObject*) override {}
    void ProcessKill(int, int) override {}
    // The vorl needs its player id before it is seated. The mass test gives it id 0, which is also
    // the id it passes to ProcessCapture as the user's.
    void Seat(Vorl* user) {
        AddVorl(user);
        SetCurrentVorl(user);
    }
    void SetReward(int r) { _reward = r; }
    void Add(FallingObjectBehaviour* fob) { AddFallingObject(fob); }
};

}  // namespace

class BaseGameManagerTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("vorl_match_prefs_" + std::to_string(::getpid()));
        // Removed before opening as well as after the test, so files left by a run that broke off
        // with the same process id cannot leak into this one.
        std::filesystem::remove_all(dir);
        engine::PlayerPrefs::Open(dir.string());
        manager = GameObject::Create("Manager")->AddComponent<PlainManager>();
    }
    void TearDown() override {
        // The base goes first, while the preferences are still open, so objects torn down there
        // can still reach them. The directory is removed only after the store is closed.
        MatchTest::TearDown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    PlainManager* manager = nullptr;
};

// The stored number is the index of the next tip: 4 returns tips[4] and leaves 5 behind. Once it
// equals the size of the list there is no next tip, so some entry is drawn and the number stays
// where it is.
TEST_F(BaseGameManagerTest, TipsComeInListOrderOnceThenAtRandom) {
    const auto& tips = StringDatabase::LIST_TIPS;
    engine::PlayerPrefs::SetInt("TIPS", 4);
    EXPECT_EQ(manager->GetRandomTips(), tips[4]);  // the fifth match shows the fifth tip
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TIPS"), 5);
    engine::PlayerPrefs::SetInt("TIPS", static_cast<int>(tips.size()));
    // A random pick has no fixed expected value, so only membership in the list is checked; twenty
    // draws give a bad index more chances to show.
    for (int i = 0; i < 20; ++i) {
        const std::string tip = manager->GetRandomTips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end());
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TIPS"), static_cast<int>(tips.size()));
}

// One capture by the user counts 4 points times 2.5, which is 10.0. The bot's capture and the lost
// object would bring the sum to 30.0 if they counted too.
TEST_F(BaseGameManagerTest, MassCountsOnlyTheUsersSwallowsInTheCurrencyVariant) {
    Tuning::Defaults().currencyConfig.UseCurrency = true;
    Tuning::Defaults().currencyConfig.sizeMultiplier = 2.5;
    GameObject* userObject = GameObject::Create("User");
    Vorl* user = userObject->AddComponent<Vorl>();
    user->SetPlayerId(0);
    manager->Seat(user);
    GameObject* thing = GameObject::Create("Thing");
    auto* fo = thing->AddComponent<FallingObject>();
    fo->SetPoints(4);
    auto* fob = thing->AddComponent<DestroyableFallingObject>();
    fob->SetFallingObject(fo);
    manager->ProcessCapture(fob, 0);
    manager->ProcessCapture(fob, 3);   // a bot
    manager->ProcessCapture(fob, -1);  // lost off the map
    EXPECT_DOUBLE_EQ(manager->MassCollected(), 10.0);
    // With the variant off, another capture by the user must not raise the sum to 20.0, and the
    // 10.0 already collected must stay readable.
    Tuning::Defaults().currencyConfig.UseCurrency = false;
    manager->ProcessCapture(fob, 0);
    EXPECT_DOUBLE_EQ(manager->MassCollected(), 10.0);
}

TEST_F(BaseGameManagerTest, WithoutAnAdFacadeTheDoubledRewardIsNotPaidAndTheWayHomeGoesOn) {
    // Only the scene's builder creates the marker, so finding it later proves that the scene was
    // really loaded.
    engine::SceneManager::RegisterScene(1, "Home", [](engine::Scene&) { GameObject::Create("HomeMarker"); });
    manager->SetReward(20);
    manager->LoadHomeWithRewarded();  // no video, so no second payment
    EXPECT_EQ(manager->Reward(), 20);
    Frames(2);
    EXPECT_NE(GameObject::Find("HomeMarker"), nullptr);
}

// At 30 frames a second the first four frames end at 0.13 s and the next four at 0.27 s, so the
// fade has to finish between the two. Alpha still below 1 at the first check shows that the
// missing scene is due to the fade.
TEST_F(BaseGameManagerTest, AContinueButtonLeavesOnlyOnceTheFadeHasCompleted) {
    engine::SceneManager::RegisterScene(1, "Home", [](engine::Scene&) { GameObject::Create("HomeMarker"); });
    auto* ui = GameObject::Create("Screen")->AddComponent<BaseUIManager>();
    ui->blackScreen = GameObject::Create("Black")->AddComponent<engine::CanvasGroup>();
    ui->gameRoot = GameObject::Create("GameRoot");
    EXPECT_EQ(BaseUIManager::BaseInstance.get(), ui);

    ui->CALLBACK_BUTTON_ReloadGame();
    Frames(4);  // 0.13 s: still fading
    EXPECT_EQ(GameObject::Find("HomeMarker"), nullptr);
    EXPECT_LT(ui->blackScreen->alpha, 1.f);
    Frames(4);
    EXPECT_NE(GameObject::Find("HomeMarker"), nullptr);
}

TEST_F(BaseGameManagerTest, ExtraTimeBringsTheInterfaceBackOnlyWhenTimeWasAdded) {
    auto* ui = GameObject::Create("Screen")->AddComponent<BaseUIManager>();
    ui->gameRoot = GameObject::Create("GameRoot");
    int seconds = 0;
    // Stands in for the extra-time window and closes at once. It holds the variable by reference,
    // so each round of the loop below hands over its own number of seconds.
    ui->extraTimeUI = [&seconds](std::function<void(int)> closed) { closed(seconds); };
    // The order matters: 15 leaves the game root active, so finding it inactive after 0 shows that
    // ShowExtraTime itself hid it.
    for (int added : {15, 0}) {
        seconds = added;
        // Starts at -1 so that a callback reporting 0 seconds can be told from one that never ran.
        int told = -1;
        ui->ShowExtraTime([&told](int s) { told = s; });
        EXPECT_EQ(told, added);
        EXPECT_EQ(ui->gameRoot->activeSelf(), added > 0) << added;
    }
}

TEST_F(BaseGameManagerTest, ABonusMultiplierBelowOneNeverTakesStarsAway) {
    struct Liveops0 : KitCalls::Backend {
        std::string Cohort() override { return "liveops0"; }
    } cohort;
    KitCalls::SetBackend(&cohort);
    // A flat configuration that holds only the multiplier, at -1.
    struct Flat : Links::IConfigManager {
        // The getters return references, so the events have to be members that live as long as the
        // configuration.
        engine::Event<> init;
        engine::Event<std::string> error;
        engine::Event<>& OnInit() override { return init; }
        engine::Event<std::string>& OnError() override { return error; }
        void Init() override {}
        // Knows a single key. The integer getter answers -1 for it and the caller's default for
        // the rest, while the string getter returns the default even for this key.
        bool HasConfigProperty(const std::string& key) override { return key == "bonus_reward_multiplier"; }
        std::string GetConfigPropertyString(const std::string&, const std::string& d) override { return d; }
        int GetConfigPropertyInt(const std::string& key, int d) override { return HasConfigProperty(key) ? -1 : d; }
    } flat;
    Links::ConfigManager.Set([&flat] { return &flat; });
    engine::SceneManager::RegisterScene(1, "Home", [](engine::Scene&) {});
    // Has to exist before the call below, or the warning would be logged with nobody capturing it.
    engine::LogCapture log;
    manager->gameModeId = "Event";
    manager->SetReward(20);
    manager->LoadHomeWithRewarded();
    // After this call the reward holds what the bonus adds, not the total, so a start of 20 ends
    // at 0.
    EXPECT_EQ(manager->Reward(), 0) << "a multiplier of 1 adds nothing, and never a negative reward";
    EXPECT_TRUE(log.Contains("bonus_reward_multiplier", engine::LogLevel::Warning));
    // The config manager and the backend both point at objects on this test's stack, so both must
    // be let go before it returns.
    Links::ConfigManager.Reset();
    KitCalls::SetBackend(nullptr);
}

// Bots walk the registered objects to pick targets: the walk goes by the objects' instance
// ids, never by where they happen to sit in memory (freed memory is reused by later
// objects), so that one seed plays one match whatever the build.
TEST_F(BaseGameManagerTest, RegisteredObjectsAreWalkedByInstanceIdNotByAddress) {
    std::vector<GameObject*> first;
    for (int i = 0; i < 40; ++i) first.push_back(GameObject::Create("Early" + std::to_string(i)));
    // Every second object goes, which leaves twenty gaps in memory between survivors. Later
    // objects can land in them, so addresses stop rising with creation order.
    for (int i = 0; i < 40; i += 2) GameObject::Destroy(first[static_cast<size_t>(i)]);
    // Destroy takes effect with the frame, so the gaps must be made before the new objects are
    // created.
    Frames(1);
    std::vector<DestroyableFallingObject*> made;
    for (int i = 0; i < 60; ++i)
        made.push_back(GameObject::Create("Object" + std::to_string(i))->AddComponent<DestroyableFallingObject>());
    // Registered newest first: the registry's order must not follow the calls either.
    for (auto it = made.rbegin(); it != made.rend(); ++it) manager->Add(*it);
    std::vector<FallingObjectBehaviour*> walked(manager->CurrentFallingObjects().begin(),
                                                manager->CurrentFallingObjects().end());
    ASSERT_EQ(walked.size(), made.size());
    std::vector<FallingObjectBehaviour*> byId(made.begin(), made.end());
    std::sort(byId.begin(), byId.end(),
              [](const FallingObjectBehaviour* a, const FallingObjectBehaviour* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    EXPECT_EQ(walked, byId);
    std::vector<FallingObjectBehaviour*> byAddress = byId;
    // std::less gives a total order for pointers to unrelated objects, which the plain comparison
    // operator does not promise.
    std::sort(byAddress.begin(), byAddress.end(), std::less<FallingObjectBehaviour*>());
    EXPECT_NE(byAddress, byId) << "the fixture should make memory order and id order differ";
}
