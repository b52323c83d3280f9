// The game's swallowing mechanism on a small rig: a ground with a round gap, a vorl's
// shaft of solid colliders below it, and the vorl's triggers. Moving a resting object from
// the ground layer to the vorl's layer must drop it through the gap, down the shaft,
// into the bottom trigger and out of the destroy trigger, in that order.
#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float HOLE = 2.f;

// Flat annulus from the hole's rim out to r = 12, facing up.
std::shared_ptr<PhysicsMesh> GroundWithGap() {
    auto m = std::make_shared<PhysicsMesh>();
    const int n = 48;
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * i / n;
        m->vertices.push_back({HOLE * std::cos(a), 0, HOLE * std::sin(a)});
        m->vertices.push_back({12 * std::cos(a), 0, 12 * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        int in0 = 2 * i, out0 = 2 * i + 1, in1 = 2 * ((i + 1) % n), out1 = in1 + 1;
        m->indices.insert(m->indices.end(), {in0, out1, out0, in0, in1, out1});
    }
    return m;
}

// Logs when the falling object enters the bottom and leaves the destroy trigger.
class FallProbe : public MonoBehaviour {
public:
    int* step = nullptr;
    int bottomEnteredAt = -1, destroyLeftAt = -1;
    Vector3 bottomPosition{0};
    void OnTriggerEnter(Collider* other) override {
        if (other->CompareTag("PipeBottom") && bottomEnteredAt < 0) {
            bottomEnteredAt = *step;
            bottomPosition = transform()->position();
        }
    }
    void OnTriggerExit(Collider* other) override {
        if (other->CompareTag("PipeDestroy") && destroyLeftAt < 0) destroyLeftAt = *step;
    }
};

// Takes what stays inside it once allowed, as the vorl's swallow trigger does.
class SwallowTrigger : public MonoBehaviour {
public:
    bool allowed = false;
    int onGround = 0, inVorl = 0;
    void OnTriggerStay(Collider* other) override {
        if (allowed && other->gameObject()->layer() == onGround) other->gameObject()->set_layer(inVorl);
    }
};

}  // namespace

class SwallowRig : public PhysicsTest {};

TEST_F(SwallowRig, ObjectMovedToTheVorlLayerFallsThroughTheShaftTriggersInOrder) {
    int onGround = Layer(8, "OnGround");
    int inVorl = Layer(9, "InVorl0");
    int shaftLayer = Layer(10, "AlternateVorl0");
    int groundLayer = Layer(11, "Ground");
    int vorlLayer = Layer(12, "Vorl0");
    Physics::IgnoreLayerCollision(groundLayer, inVorl);
    Physics::IgnoreLayerCollision(onGround, shaftLayer);
    Physics::IgnoreLayerCollision(vorlLayer, groundLayer);

    auto* ground = Make("Ground", {0, 0, 0}, groundLayer);
    ground->AddComponent<MeshCollider>()->set_sharedMesh(GroundWithGap());

    // The vorl: a kinematic body; its shaft walls and floor are its solid colliders.
    auto* vorl = Make("Vorl", {0, 0, 0}, shaftLayer);
    AddBody(vorl, true);
    const int walls = 8;
    for (int i = 0; i < walls; ++i) {
        float a = 2 * Mathf::PI * i / walls;
        auto* w = Make("Wall" + std::to_string(i), {3.2f * std::cos(a), -10, 3.2f * std::sin(a)}, shaftLayer,
                       vorl->transform());
        w->transform()->set_rotation(Quat::AngleAxis(-a * Mathf::Rad2Deg, Vec3::up));
        AddBox(w, {0.4f, 20, 2.8f});
    }
    auto* bottomFloor = Make("ShaftFloor", {0, -20, 0}, shaftLayer, vorl->transform());
    AddBox(bottomFloor, {7, 0.4f, 7});
    auto* swallowObject = Make("Swallow", {0, 0.5f, 0}, vorlLayer, vorl->transform());
    AddBox(swallowObject, {2 * HOLE + 2, 1, 2 * HOLE + 2}, true);
    auto* swallow = swallowObject->AddComponent<SwallowTrigger>();
    swallow->onGround = onGround;
    swallow->inVorl = inVorl;
    auto* pipeBottom = Make("Bottom", {0, -7, 0}, vorlLayer, vorl->transform());
    pipeBottom->set_tag("PipeBottom");
    AddBox(pipeBottom, {6, 2, 6}, true);
    auto* pipeDestroy = Make("Destroy", {0, -3, 0}, vorlLayer, vorl->transform());
    pipeDestroy->set_tag("PipeDestroy");
    AddBox(pipeDestroy, {6, 8, 6}, true);

    int step = 0;
    // Over the rim: a third of it hangs above the gap, its centre rests on the ground.
    auto* box = Make("Box", {HOLE + 0.2f, 0.5f, 0}, onGround);
    box->set_tag("FallingObject");
    AddBox(box, {1, 1, 1});
    AddBody(box);
    auto* probe = box->AddComponent<FallProbe>();
    probe->step = &step;
    auto* bystander = Make("Bystander", {8, 0.5f, 0}, onGround);
    AddBox(bystander, {1, 1, 1});
    AddBody(bystander);

    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++step;
            Physics::Simulate(0.02f);
        }
    };
    run(150);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f) << "the rim carries it";
    EXPECT_EQ(probe->bottomEnteredAt, -1);

    int swallowedAt = step;
    swallow->allowed = true;  // the vorl grew big enough: the next step takes it
    run(120);
    EXPECT_EQ(box->layer(), inVorl);
    ASSERT_GE(probe->bottomEnteredAt, 0) << "never reached the shaft's bottom trigger";
    ASSERT_GE(probe->destroyLeftAt, 0) << "never left the destroy trigger";
    EXPECT_LT(probe->bottomEnteredAt, probe->destroyLeftAt);
    EXPECT_LE(probe->destroyLeftAt - swallowedAt, 90);  // about 1.25 s of free fall
    EXPECT_LT(std::abs(probe->bottomPosition.x), 3.f);  // down the shaft, not beside it
    EXPECT_LT(std::abs(probe->bottomPosition.z), 3.f);
    EXPECT_NEAR(bystander->transform()->position().y, 0.5f, 0.05f);
    EXPECT_GT(box->transform()->position().y, -20.f);  // the shaft floor caught it
}
