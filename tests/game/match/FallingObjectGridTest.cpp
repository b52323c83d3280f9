// The bots' grid of swallowable objects finds exactly what a walk of the whole set finds:
// the same candidates, in the set's order, with the same distances, after objects move,
// leave and come; for the closest and for the furthest target, and by tag.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "tests/game/match/MatchFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class GridManager : public BaseGameManager {
public:
    void FixedUpdate() override {}
    void ProcessKill(int, int) override {}
};

FallingObject* Place(const Vector3& at, int botSize) {
    engine::World::Batch batch;
    GameObject* g = GameObject::Create("Object");
    g->transform()->set_position(at);
    auto* fo = g->AddComponent<FallingObject>();
    fo->SetSizeRequired(botSize);
    fo->SetBotSizeRequired(botSize);
    return fo;
}

// What a walk of the whole set gives.
void Walk(const BaseGameManager& m, const Vector3& from, int level, float slack, bool closest,
          std::vector<FallingObjectBehaviour*>& out, std::vector<float>& sqr) {
    out.clear();
    sqr.clear();
    std::vector<FallingObjectBehaviour*> all;
    std::vector<float> d;
    for (FallingObjectBehaviour* fob : m.CurrentFallingObjects()) {
        if (!fob->IsValidTarget(level)) continue;
        all.push_back(fob);
        d.push_back(engine::Vec3::SqrMagnitude(fob->GetTargetTransform()->position() - from));
    }
    if (all.empty()) return;
    float best = d[0];
    for (float x : d) best = closest ? std::min(best, x) : std::max(best, x);
    for (size_t i = 0; i < all.size(); ++i)
        if (closest ? d[i] < best + slack : d[i] > best - slack) {
            out.push_back(all[i]);
            sqr.push_back(d[i]);
        }
}

}  // namespace

class FallingObjectGridTest : public MatchTest {};

TEST_F(FallingObjectGridTest, FindsWhatAWalkOfTheSetFinds) {
    auto* m = GameObject::Create("Manager")->AddComponent<GridManager>();
    engine::Random::InitState(5);
    std::vector<FallingObject*> objects;
    for (int i = 0; i < 400; ++i)
        objects.push_back(Place({engine::Random::Range(-150.f, 150.f), engine::Random::Range(0.f, 4.f),
                                 engine::Random::Range(-150.f, 150.f)},
                                engine::Random::Range(1, 12)));
    ASSERT_EQ(m->CurrentFallingObjects().size(), 400u);

    std::vector<FallingObjectBehaviour*> grid, walk;
    std::vector<float> gridSqr, walkSqr;
    auto same = [&](const Vector3& from, int level, float slack) {
        m->FallingObjectsGrid().Closest(from, level, [&] { return slack; }, grid, gridSqr);
        Walk(*m, from, level, slack, true, walk, walkSqr);
        EXPECT_EQ(grid, walk) << "closest from " << from.x << "," << from.z << " level " << level;
        EXPECT_EQ(gridSqr, walkSqr);
        m->FallingObjectsGrid().Furthest(from, level, [&] { return slack * 0.75f; }, grid, gridSqr);
        Walk(*m, from, level, slack * 0.75f, false, walk, walkSqr);
        EXPECT_EQ(grid, walk) << "furthest from " << from.x << "," << from.z << " level " << level;
        EXPECT_EQ(gridSqr, walkSqr);
    };
    const std::vector<Vector3> points = {{0, 0, 0}, {140, 0, -140}, {-400, 0, 30}, {33.3f, 0, 15.9f}, {-16, 0, 16}};
    for (int round = 0; round < 3; ++round) {
        for (const Vector3& p : points)
            for (int level : {1, 3, 6, 12, 20})
                for (float slack : {200.f, 499.f}) same(p, level, slack);
        // Some move (one far across the map, some up high), some leave, new ones come.
        for (int i = round; i < 400; i += 37)
            if (objects[static_cast<size_t>(i)])
                objects[static_cast<size_t>(i)]->transform()->set_position(
                    {engine::Random::Range(-150.f, 150.f), engine::Random::Range(0.f, 4.f), engine::Random::Range(-150.f, 150.f)});
        for (int i = 5 + round; i < 400; i += 53)
            if (objects[static_cast<size_t>(i)]) {
                GameObject::DestroyImmediate(objects[static_cast<size_t>(i)]->gameObject());
                objects[static_cast<size_t>(i)] = nullptr;
            }
        objects.push_back(Place({1.f, 0.f, 2.f}, 1));
    }
    // No valid target at all: nothing, and no slack drawn.
    bool drawn = false;
    m->FallingObjectsGrid().Closest({0, 0, 0}, 0, [&] { drawn = true; return 200.f; }, grid, gridSqr);
    EXPECT_TRUE(grid.empty());
    m->FallingObjectsGrid().Furthest({0, 0, 0}, 0, [&] { drawn = true; return 200.f; }, grid, gridSqr);
    EXPECT_TRUE(grid.empty());
    EXPECT_FALSE(drawn);

    // Tags given after an object registered, changed, and objects leaving: the grid's list
    // is the set's objects with the tag, in the set's order.
    for (size_t i = 0; i < objects.size(); i += 7)
        if (objects[i]) objects[i]->SetObjectTags({"event_item"});
    for (size_t i = 0; i < objects.size(); i += 21)
        if (objects[i]) objects[i]->SetObjectTags({"factory"});
    GameObject::DestroyImmediate(objects[14]->gameObject());
    objects[14] = nullptr;
    m->FallingObjectsGrid().Tagged("event_item", grid);
    walk.clear();
    for (FallingObjectBehaviour* fob : m->CurrentFallingObjects())
        if (fob->GetFallingObject()->HasObjectTag("event_item")) walk.push_back(fob);
    EXPECT_FALSE(walk.empty());
    EXPECT_EQ(grid, walk);
}
