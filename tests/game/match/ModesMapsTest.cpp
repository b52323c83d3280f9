/*
 * Checks how the current game mode and map are chosen, using the shipped JSON records. The fixture
 * loads both lists into fresh managers and takes the first record of each as the default; the
 * tests then select by id, by list position or by the player's experience and read the result
 * back. The last tests cover duplicate managers and the map's own rotation and spawn sets.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/foundation/PlayerData.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "tests/game/foundation/FoundationFixture.h"

class ModesMaps : public FoundationTest {
protected:
    GameModeManager* modes = nullptr;
    MapManager* maps = nullptr;
    void SetUp() override {
        FoundationTest::SetUp();
        modes = engine::GameObject::Create("Modes")->AddComponent<GameModeManager>();
        for (auto& m : GameModeParameters::LoadList(std::string(VORL_SOURCE_DIR) + "/content/data/modes.json"))
            modes->references.gameModes.push_back(m);
        modes->references.defaultMode = modes->references.gameModes.front();
        maps = engine::GameObject::Create("Maps")->AddComponent<MapManager>();
        for (auto& m : MapParameters::LoadList(std::string(VORL_SOURCE_DIR) + "/content/data/maps.json"))
            maps->references.maps.push_back(m);
        maps->references.defaultMap = maps->references.maps.front();
    }
    // The switch the bonus play button and the event offer make.
    void SwitchToEvent() {
        // Remembers the mode only when leaving a non-event one. Without this check a second switch
        // would store Event as its own return mode.
        if (modes->CurrentMode()->id != "Event") modes->EventPreviousMode = modes->CurrentMode();
        modes->SetCurrentMode(modes->references.gameModes[GameModeManager::EVENT_MODE_INDEX]);
    }
};

TEST_F(ModesMaps, ShippedRecordsHaveTheFixedIdsAndOrder) {
    const auto& m = modes->references.gameModes;
    // Fatal, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0]->id, "Timer");
    EXPECT_EQ(m[1]->id, "BattleRoyale");
    EXPECT_EQ(m[2]->id, "SpeedRun");
    EXPECT_EQ(m[GameModeManager::EVENT_MODE_INDEX]->id, "Event");
    const auto& mp = maps->references.maps;
    ASSERT_GE(mp.size(), 3u);
    EXPECT_EQ(mp[0]->id, "City");
    EXPECT_EQ(mp[1]->id, "Pirates");
    for (auto& r : m) EXPECT_FALSE(r->gameScene.empty()) << r->id;
    for (auto& r : mp) EXPECT_FALSE(r->gameScene.empty()) << r->id;
}

// An id that matches no record selects the default instead of keeping the previous choice or
// leaving none.
TEST_F(ModesMaps, UnknownIdsGiveTheDefaults) {
    modes->SetLastMode("Darts");
    EXPECT_EQ(modes->CurrentMode(), modes->references.defaultMode);
    modes->SetLastMode("");
    EXPECT_EQ(modes->CurrentMode(), modes->references.defaultMode);
    modes->SetLastMode("SpeedRun");
    EXPECT_EQ(modes->CurrentMode()->id, "SpeedRun");
    maps->SetLastMap("Atlantis");
    EXPECT_EQ(maps->CurrentMap(), maps->references.defaultMap);
    maps->SetLastMap("Pirates");
    EXPECT_EQ(maps->CurrentMap()->id, "Pirates");
}

TEST_F(ModesMaps, IsModeEvent) {
    EXPECT_FALSE(modes->IsModeEvent());
    modes->SetLastMode("Event");
    EXPECT_TRUE(modes->IsModeEvent());
}

TEST_F(ModesMaps, TwoEventSwitchesReturnToTheModeBeforeTheFirst) {
    modes->SetLastMode("BattleRoyale");
    SwitchToEvent();
    SwitchToEvent();
    EXPECT_TRUE(modes->IsModeEvent());
    modes->SetCurrentMode(modes->EventPreviousMode);
    EXPECT_EQ(modes->CurrentMode()->id, "BattleRoyale");
}

// The flag forces Pirates; otherwise 4 experience points still give the default map and 5 open the
// random choice among all maps.
TEST_F(ModesMaps, MapRuleByExperience) {
    maps->PrepareNextMap(true);
    EXPECT_EQ(maps->CurrentMap()->id, "Pirates");

    PlayerData::Instance()->SetXp(4);
    // Repeated because one random draw could hit the default map by chance; fifty in a row could
    // not plausibly do so.
    for (int i = 0; i < 50; ++i) {
        maps->PrepareNextMap(false);
        EXPECT_EQ(maps->CurrentMap(), maps->references.defaultMap);
    }
    PlayerData::Instance()->SetXp(5);
    // The fixed seed makes the draws repeatable, so the check that 200 of them reach every map
    // cannot fail now and then.
    engine::Random::InitState(11);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        maps->PrepareNextMap(false);
        seen.insert(maps->CurrentMap()->id);
    }
    EXPECT_EQ(seen.size(), maps->references.maps.size());
}

TEST_F(ModesMaps, RegistriesSurviveAndDuplicatesDestroyThemselves) {
    EXPECT_EQ(GameModeManager::Instance(), modes);
    EXPECT_EQ(MapManager::Instance(), maps);
    auto* second = engine::GameObject::Create("Modes 2")->AddComponent<GameModeManager>();
    Frames(1);
    // The duplicate is gone after one frame, so the raw pointer is only wrapped in a Ref, which
    // tests false for a destroyed object, and never dereferenced.
    EXPECT_FALSE(engine::Ref<GameModeManager>(second));
    EXPECT_EQ(modes->gameObject()->scene(), engine::SceneManager::DontDestroyOnLoadScene());
}

TEST_F(ModesMaps, RotationIsAbsoluteAndSpawnSetsWrap) {
    auto* map = engine::GameObject::Create("Map")->AddComponent<Map>();
    map->Rotate(90);
    map->Rotate(90);
    // Two calls with 90 leave 90 degrees, not 180: the angle replaces the old one.
    EXPECT_NEAR(engine::Quat::EulerAngles(map->transform()->rotation()).y, 90.f, 1e-3);
    for (int s = 0; s < 2; ++s) {
        auto* set = engine::GameObject::Create("Set", map->transform())->AddComponent<MapSpawnPoint>();
        for (int i = 0; i < 7; ++i) set->points.push_back(engine::GameObject::Create("P", set->transform())->transform());
        map->spawnPoints.push_back(set);
    }
    // With two sets, index 2 wraps to set 0. Comparing addresses proves that the set's own list is
    // returned, not a copy.
    EXPECT_EQ(&map->GetSpawnPoints(2), &map->spawnPoints[0]->points);
    EXPECT_EQ(&map->GetSpawnPoints(1), &map->spawnPoints[1]->points);

    engine::LogCapture log;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Map>();
    EXPECT_TRUE(bare->GetSpawnPoints(0).empty());
    EXPECT_TRUE(log.Contains("has no spawn sets", engine::LogLevel::Error));
}
