/*
 * Checks what raycasts, sphere casts and overlap tests report: which collider, at what distance,
 * with which point and normal, and under which filters. No test here advances the simulation, so
 * the queries themselves must see the scene as it stands. Expected distances come from the
 * geometry: a Wall is 1 thick, so its near face lies 0.5 before the z it is given.
 */
#include "PhysicsFixture.h"

using namespace engine;

class Queries : public PhysicsTest {
protected:
    // A wall whose near face is at z = 4.5, facing -z.
    GameObject* Wall(const std::string& name = "Wall", float z = 5, int layer = 0) {
        auto* w = Make(name, {0, 0, z}, layer);
        AddBox(w, {10, 10, 1});
        return w;
    }
};

TEST_F(Queries, RaycastFindsAWallAndItsNormal) {
    auto* wall = Wall();
    RaycastHit hit;
    // The direction has length 2, yet the distance must still be 4.5: it is measured in world
    // units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));      // the other way
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));       // no direction
}

TEST_F(Queries, LayerMaskSelectsColliders) {
    int walls = Layer(8, "InvisibleWall");
    Wall("Near", 5, 0);
    auto* far = Wall("Far", 8, walls);
    RaycastHit hit;
    // Near's face at 4.5 stands before Far's at 7.5, so a hit on Far shows that a masked-out
    // collider does not block the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask("InvisibleWall")));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers).size(), 2u);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask("UI")).empty());
}

TEST_F(Queries, TriggersAreHitUnlessAQueryOrTheSettingSaysNot) {
    auto* t = Make("Trigger", {0, 0, 3});
    AddBox(t, {2, 2, 2}, true);
    Wall();
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        bool hitsTrigger;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, true},
        {false, QueryTriggerInteraction::UseGlobal, false},
        {true, QueryTriggerInteraction::Ignore, false},
        {false, QueryTriggerInteraction::Collide, true},
    };
    // The trigger's face at z = 2 is in front of the wall's at 4.5, so the single ray returns the
    // trigger when triggers count and the wall when they don't. Ignore and Collide override the
    // setting; UseGlobal follows it.
    for (const Case& c : cases) {
        Physics::set_queriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, c.q));
        EXPECT_EQ(hit.collider->gameObject() == t, c.hitsTrigger);
        auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, c.q);
        EXPECT_EQ(all.size(), c.hitsTrigger ? 2u : 1u);
        auto swept = Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 100, Physics::AllLayers, c.q);
        EXPECT_EQ(swept.size(), c.hitsTrigger ? 2u : 1u);
    }
}

TEST_F(Queries, RaycastAllReportsEachColliderOnceNearestFirst) {
    auto* far = Wall("Far", 9);
    auto* near = Wall("Near", 5);
    // A closed mesh is crossed twice by the ray but reported once, at its front face.
    auto* m = Make("Mesh", {0, 0, 2});
    m->AddComponent<MeshCollider>()->SetMesh(
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2});
    // From z = -5 the mesh's front face at z = 1 is 6 away, Near 9.5 and Far 13.5. The walls were
    // created far first, so this order cannot come from creation. The ray also crosses the
    // diagonal shared by two front triangles, which must still give one hit.
    auto hits = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), m);
    EXPECT_NEAR(hits[0].distance, 6.f, 1e-3f);
    EXPECT_EQ(hits[1].collider->gameObject(), near);
    EXPECT_EQ(hits[2].collider->gameObject(), far);
}

TEST_F(Queries, SphereCastAllFindsAWallAndItsNormal) {
    auto* wall = Wall();
    // The distance is how far the sphere's centre travels: 4.5 - 0.5 = 4. The point lies on the
    // wall itself, at 4.5, and a limit of 3.9 ends the sweep just short of contact.
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject(), wall);
    EXPECT_NEAR(hits[0].distance, 4.f, 0.02f);
    EXPECT_NEAR(hits[0].normal.z, -1.f, 1e-3f);
    EXPECT_NEAR(hits[0].point.z, 4.5f, 0.02f);
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f).empty());
    // A slanted sweep slides: the normal is the wall's whatever the direction.
    auto slanted = Physics::SphereCastAll({0, 0, 0}, 0.5f, Vec3::Normalized({1, 0, 1}), 10);
    // The centre reaches z = 4 at x = 4, within the wall's half width of 5, so the sphere meets
    // the flat face and not an edge.
    ASSERT_EQ(slanted.size(), 1u);
    EXPECT_NEAR(slanted[0].normal.z, -1.f, 1e-3f);
}

TEST_F(Queries, SphereCastWithRadiusZeroIsARay) {
    Wall();
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.f, {0, 0, 1}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1.f, 1e-4f);
}

TEST_F(Queries, SphereCastStartingInsideReportsDistanceZero) {
    Wall();
    Vector3 dir = Vec3::Normalized({1, 0, 1});
    // The sphere spans z = 3.7 to 4.7 and already overlaps the face at 4.5. Such a hit carries no
    // real contact: the point is zero and the normal is the reversed direction, so callers must
    // check for distance 0 before using either.
    auto hits = Physics::SphereCastAll({0, 0, 4.2f}, 0.5f, dir, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, Vector3(0));
    EXPECT_NEAR(glm::distance(hits[0].normal, -dir), 0.f, 1e-5f);
}

TEST_F(Queries, QueriesSeeTransformWritesAndNewCollidersWithoutAStep) {
    auto* wall = Wall();
    wall->transform()->set_position({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    Wall("New", 3);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "New");
    GameObject::Find("New")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
}

TEST_F(Queries, RaycastNamesTheChildColliderOfACompound) {
    auto* body = Make("Body", {0, 0, 5});
    AddBody(body, true);
    auto* a = Make("A", {-2, 0, 5}, 0, body->transform());
    AddBox(a, {1, 1, 1});
    auto* b = Make("B", {2, 0, 5}, 0, body->transform());
    AddBox(b, {1, 1, 1});
    RaycastHit hit;
    // Body has no collider of its own: hit.collider names the child that was struck, while
    // rigidbody() leads to the parent's body.
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), b);
    EXPECT_EQ(hit.rigidbody()->gameObject(), body);
    ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), a);
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 5}, 0.1f).size(), 1u);
}

TEST_F(Queries, ScaleReachesTheShape) {
    auto* w = Make("Wall", {0, 0, 5});
    AddBox(w, {1, 1, 1});
    w->transform()->set_localScale({4, 4, 3});
    RaycastHit hit;
    // x = 1.5 would miss the unscaled box, whose half width is 0.5, but meets the scaled one,
    // whose half width is 2. The scaled half depth of 1.5 puts the face at 5 - 1.5 = 3.5.
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(Queries, CapsulesLieAlongTheirDirection) {
    struct Case {
        int direction;
        Vector3 from, dir;
        float expected;
    } cases[] = {
        {1, {0, 10, 0}, {0, -1, 0}, 8.5f},   // upright: top at y = 1.5
        {0, {10, 0, 0}, {-1, 0, 0}, 8.5f},   // along x: end at x = 1.5
        {2, {0, 10, 0}, {0, -1, 0}, 9.5f},   // along z, hit from above on its side: y = 0.5
    };
    for (const Case& c : cases) {
        Physics::Reset();
        auto* g = Make("Capsule", {0, 0, 0});
        auto* cap = g->AddComponent<CapsuleCollider>();
        cap->set_radius(0.5f);
        // The height includes the round caps, so the ends lie 1.5 from the centre and a ray from
        // 10 travels 8.5.
        cap->set_height(3);
        cap->set_direction(c.direction);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.from, c.dir, hit)) << c.direction;
        EXPECT_NEAR(hit.distance, c.expected, 5e-3f) << c.direction;  // convex casts converge to a few mm
        // An upright capsule left over from the first round would stop the third ray at 8.5
        // instead of 9.5.
        GameObject::DestroyImmediate(g);
    }
}
