/*
 * Tests the transform hierarchy: how world poses are composed from local ones, and what changes
 * for children when a parent moves, is replaced or is switched off. Expected poses use easy
 * numbers, such as a quarter turn and a scale of 2, and are compared with a small tolerance
 * because they pass through quaternion arithmetic.
 */
#include "Fixture.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

class Transforms : public EngineTest {};

TEST_F(Transforms, ChildWorldPoseFollowsParentPositionRotationAndScale) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->set_localPosition({0, 0, 1});
    p->transform()->set_position({10, 0, 0});
    p->transform()->set_localRotation(Quat::Euler(0, 90, 0));
    p->transform()->set_localScale({2, 2, 2});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then moved by
    // (10, 0, 0).
    ExpectVec(c->transform()->position(), {12, 0, 0});
    ExpectVec(c->transform()->forward(), Vec3::right);
    ExpectVec(c->transform()->lossyScale(), {2, 2, 2});
    c->transform()->set_position({10, 5, 0});
    // The way back inverts the steps: (0, 5, 0) from the parent, unchanged by the yaw, then halved
    // by the scale.
    ExpectVec(c->transform()->localPosition(), {0, 2.5f, 0});
    ExpectVec(p->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(Transforms, ReparentKeepsWorldPoseWhenAskedAndRefusesCycles) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->set_position({1, 2, 3});
    b->transform()->set_position({5, 0, 0});
    b->transform()->set_rotation(Quat::Euler(0, 45, 0));
    // With true, the local values are recomputed so that b's offset and turn don't move a.
    a->transform()->SetParent(b->transform(), true);
    ExpectVec(a->transform()->position(), {1, 2, 3});
    a->transform()->SetParent(nullptr, false);
    b->transform()->SetParent(a->transform());
    a->transform()->SetParent(b->transform());  // would be a cycle
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(Transforms, VersionChangesForDescendantsOfAMovedParent) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    uint64_t v = c->transform()->version();
    p->transform()->Translate({1, 0, 0});
    // The child's own local values were not touched, so its version has to reflect moves of its
    // ancestors too.
    EXPECT_GT(c->transform()->version(), v);
    ExpectVec(c->transform()->position(), {1, 0, 0});
}

TEST_F(Transforms, DeactivatingAParentDeactivatesChildrenInHierarchyOnly) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    p->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(Transforms, ReparentingTellsTheMovedObjectAndEveryDescendant) {
    struct Listener : Component {
        int calls = 0;
        void OnTransformParentChanged() override { ++calls; }
    };
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    auto* c = GameObject::Create("c", b->transform());
    auto* lb = b->AddComponent<Listener>();
    auto* lc = c->AddComponent<Listener>();
    auto* newParent = GameObject::Create("p");
    // Only b gets a new parent; c still hangs under b but is told as well, once.
    b->transform()->SetParent(newParent->transform());
    EXPECT_EQ(lb->calls, 1);
    EXPECT_EQ(lc->calls, 1);
}
