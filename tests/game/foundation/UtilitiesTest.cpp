/*
 * Covers the object pool, which needs a running world, and the stateless angle, colour and shuffle
 * helpers, which do not. A pool gets its settings first and fills its slots when a frame runs.
 * After that, GetNext looks for an inactive slot, activates it and returns it, growing the pool
 * when none is free. A slot counts as taken while its object is active, so the tests occupy or
 * free slots simply by switching objects on and off.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/foundation/ColorUtils.h"
#include "game/foundation/FisherYatesRandom.h"
#include "game/foundation/ListUtils.h"
#include "game/foundation/MathUtils.h"
#include "game/foundation/ObjectPool.h"
#include "tests/game/foundation/FoundationFixture.h"

class Utilities : public FoundationTest {
protected:
    // The sizes and the template are set after the component is added, so callers run a frame
    // before they look at the slots.
    ObjectPool* MakePool(int initial, int growth) {
        auto* go = engine::GameObject::Create("Pool");
        auto* pool = go->AddComponent<ObjectPool>();
        pool->initialSize = initial;
        pool->reallocationSize = growth;
        pool->template_ = engine::Prefab{"Thing", [](engine::Transform* parent) {
                                             return engine::GameObject::Create("Thing", parent);
                                         }};
        return pool;
    }
};

TEST_F(Utilities, FreshPoolHandsOutSlotsInTurn) {
    ObjectPool* pool = MakePool(24, 24);
    Frames(1);
    ASSERT_EQ(pool->PoolSize(), 24);
    EXPECT_EQ(pool->Slot(5)->name(), "Pool Object 5");
    EXPECT_FALSE(pool->Slot(0)->activeSelf());
    EXPECT_EQ(pool->Slot(0)->transform()->parent(), pool->transform());
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* go = pool->GetNext();
        EXPECT_EQ(go, pool->Slot(i));
        EXPECT_TRUE(go->activeSelf());
    }
}

TEST_F(Utilities, PoolProbesTriangularOffsets) {
    ObjectPool* pool = MakePool(24, 24);
    Frames(1);
    pool->GetNext();  // slot 0
    pool->Slot(1)->SetActive(true);
    // Slot 2 is free as well, yet slot 3 is returned: counted from slot 0, the triangular offsets
    // are 1 and then 3, and slot 1 is busy.
    EXPECT_EQ(pool->GetNext(), pool->Slot(3));
}

TEST_F(Utilities, PoolGrowsWhenFullAndNamesNewSlots) {
    ObjectPool* pool = MakePool(2, 3);
    Frames(1);
    pool->GetNext();
    pool->GetNext();
    // Both slots are active, so this call grows the pool from 2 to 2 + 3 = 5. Names carry on from
    // the slot index, which makes the last one "Pool Object 4".
    engine::GameObject* third = pool->GetNext();
    EXPECT_EQ(pool->PoolSize(), 5);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->activeSelf());
    EXPECT_EQ(pool->Slot(4)->name(), "Pool Object 4");
    pool->ResetAll();
    for (int i = 0; i < pool->PoolSize(); ++i) EXPECT_FALSE(pool->Slot(i)->activeSelf());
}

TEST_F(Utilities, PoolWithoutGrowthStillHandsOutObjects) {
    ObjectPool* pool = MakePool(0, 0);
    engine::LogCapture log;
    // No frame has run and the growth step is 0, yet each call must still return an object. The
    // warning comes once, not once per call.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool->GetNext());
    EXPECT_GE(pool->PoolSize(), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(UtilitiesStatic, AnglesColoursAndShuffle) {
    // Angles are in degrees, counter-clockwise from up: left is 90, down 180 and right 270.
    // FloatToVector2 goes the other way, so 90 gives (-1, 0).
    EXPECT_FLOAT_EQ(MathUtils::Vector2ToAngle({0, 1}), 0.f);
    EXPECT_NEAR(MathUtils::Vector2ToAngle({0, -1}), 180.f, 1e-4);
    EXPECT_NEAR(MathUtils::Vector2ToAngle({-1, 0}), 90.f, 1e-4);
    EXPECT_NEAR(MathUtils::Vector2ToAngle({1, 0}), 270.f, 1e-4);
    engine::Vector2 v = MathUtils::FloatToVector2(90.f);
    EXPECT_NEAR(v.x, -1.f, 1e-6);
    EXPECT_NEAR(v.y, 0.f, 1e-6);

    engine::Color c = ColorUtils::HexToColor(0xFF8000, 1.f);
    EXPECT_FLOAT_EQ(c.r, 1.f);
    // The green byte 0x80 is 128, and 128 / 255 is about 0.50196.
    EXPECT_NEAR(c.g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(c.b, 0.f);
    EXPECT_EQ(ColorUtils::ColorToHex(c), "FF8000");
    // Alpha is passed on the 0 to 255 scale: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(ColorUtils::SetAlpha(c, 51).a, 0.2f);

    std::vector<int> empty, one{7};
    EXPECT_TRUE(FisherYatesRandom::Shuffle_Fisher_Yates(empty).empty());
    EXPECT_EQ(FisherYatesRandom::Shuffle_Fisher_Yates(one), std::vector<int>{7});
    engine::Random::InitState(3);
    std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto& same = FisherYatesRandom::Shuffle_Fisher_Yates(many);
    // The shuffle works in place and returns its argument. Sorting a copy then shows that no
    // element was lost or repeated, without depending on the shuffled order.
    EXPECT_EQ(&same, &many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
