// The user's steering: heading from the joystick, the move by speed and modifier, auto-run,
// the pause, sliding along invisible walls and unsticking. Walls are real static colliders.
#include "MatchFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float DT = 1.f / 30.f;

class PausingManager : public BaseGameManager {
public:
    void RegisterFallingObject(FallingObject*) override {}
    void UnregisterFallingObject(FallingObject*) override {}
    void ProcessKill(int, int) override {}
};

// A vorl without a body (so that it moves by its transform) and its joystick controller.
struct Steered {
    Vorl* vorl;
    VorlJoystickController* controller;
};

Steered MakeSteered(int level = 1) {
    engine::World::Batch batch;
    GameObject* root = GameObject::Create("Vorl");
    GameObject* direction = GameObject::Create("Direction", root->transform());
    auto* vorl = root->AddComponent<Vorl>();
    vorl->references.directionTransform = direction->transform();
    vorl->SetIsLocalPlayer(true);
    auto* controller = root->AddComponent<VorlJoystickController>();
    controller->SetCanMove(true);
    vorl->SetLevel(level);
    return {vorl, controller};
}

void Wall(const Vector3& center, const Vector3& size) {
    GameObject* go = GameObject::Create("Wall");
    go->transform()->set_position(center);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    go->set_layer(engine::LayerMask::NameToLayer("InvisibleWall"));
}

void Stick(float x, float z) {
    engine::Input::SetAxisOverride("Horizontal", x);
    engine::Input::SetAxisOverride("Vertical", z);
}

float Yaw(const Vorl* v) {
    const Vector3 f = v->ForwardDirection();
    float deg = std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    return deg < 0 ? deg + 360.f : deg;
}

}  // namespace

class VorlControllerTest : public MatchPhysicsTest {
protected:
    void SetUp() override {
        MatchPhysicsTest::SetUp();
        engine::Input::ClearAxisOverrides();
    }
    void TearDown() override {
        engine::Input::ClearAxisOverrides();
        MatchPhysicsTest::TearDown();
    }
    // One frame of the given length (no fixed-step jitter in the expected moves).
    static void Frame() { engine::FrameLoop::RunFrame(DT); }
};

TEST_F(VorlControllerTest, HeadingFacesTheStickEvenWhenMovingIsNotAllowed) {
    Steered s = MakeSteered();
    s.controller->SetCanMove(false);
    struct Case {
        float x, z, yaw;
    } cases[] = {{0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {1, 1, 45}};
    for (const Case& c : cases) {
        Stick(c.x, c.z);
        Frame();
        EXPECT_NEAR(Yaw(s.vorl), c.yaw, 0.01f) << c.x << "," << c.z;
    }
    EXPECT_EQ(s.vorl->transform()->position(), Vector3(0));
    // Released stick: the heading stays.
    Stick(0, 0);
    Frame();
    EXPECT_NEAR(Yaw(s.vorl), 45.f, 0.01f);
}

TEST_F(VorlControllerTest, MovesByInputTimesSpeedAndTheLevelModifier) {
    struct Case {
        const char* name;
        int level;
        bool modify;
        float expectedFactor;  // on input x frame time x 12.5
    } cases[] = {
        {"level 1", 1, false, 0.65f},
        {"level 20", 20, false, 2.5f},
        {"level 10, modifier 1 to 2", 10, true, VorlRules::ComputeLevelStats(10, VorlRules::StatsPath::Plain).speed * 1.5f},
    };
    for (const Case& c : cases) {
        Tuning::Defaults().generalConfig.ModifySpeed = c.modify;
        Tuning::Defaults().generalConfig.StartSpeedModifier = 1.f;
        Tuning::Defaults().generalConfig.EndSpeedModifier = 2.f;
        Steered s = MakeSteered(c.level);
        Stick(0, 0.5f);
        Frame();
        EXPECT_NEAR(s.vorl->transform()->position().z, 0.5f * DT * 12.5f * c.expectedFactor, 1e-4f) << c.name;
        EXPECT_NEAR(s.vorl->transform()->position().x, 0.f, 1e-5f) << c.name;
        engine::GameObject::DestroyImmediate(s.vorl->gameObject());
    }
}

TEST_F(VorlControllerTest, AutoRunKeepsTheLastMoveAfterARelease) {
    const float step = DT * 12.5f * 0.65f;
    for (bool autoRun : {true, false}) {
        Tuning::Defaults().generalConfig.AutoRunControls = autoRun;
        Steered s = MakeSteered();
        Stick(0, 1);
        Frame();
        const float afterInput = s.vorl->transform()->position().z;
        engine::Input::InjectPointerDown(engine::Vector2(10, 10));
        Frame();
        engine::Input::InjectPointerUp(engine::Vector2(10, 10));
        Stick(0, 0);
        Frame();
        Frame();
        const float moved = s.vorl->transform()->position().z - afterInput;
        if (autoRun) {
            EXPECT_TRUE(s.controller->autoRunning());
            // Mean of input and (zero) previous move, then the same again each frame.
            EXPECT_GT(moved, 2.f * step * 0.5f);
        } else {
            // With input the full step, without input nothing.
            EXPECT_NEAR(moved, step, 1e-4f);
        }
        engine::GameObject::DestroyImmediate(s.vorl->gameObject());
    }
}

TEST_F(VorlControllerTest, PausedMatchTurnsTheUsersVorlButOnlyTheKeyboardMovesIt) {
    auto* manager = GameObject::Create("Manager")->AddComponent<PausingManager>();
    manager->GameIsPaused = true;
    Steered s = MakeSteered();
    Stick(1, 0);
    Frame();
    EXPECT_NEAR(Yaw(s.vorl), 90.f, 0.01f);
    EXPECT_EQ(s.vorl->transform()->position(), Vector3(0));
    manager->GameIsPaused = false;
    Frame();
    EXPECT_GT(s.vorl->transform()->position().x, 0.f);

    // The development keyboard does not look at the pause.
    manager->GameIsPaused = true;
    engine::GameObject::DestroyImmediate(s.vorl->gameObject());
    Stick(0, 0);
    GameObject* root = GameObject::Create("KeyboardVorl");
    auto* vorl = root->AddComponent<Vorl>();
    auto* keys = root->AddComponent<VorlKeyboardController>();
    keys->SetCanMove(true);
    vorl->SetLevel(1);
    engine::Input::InjectKey(engine::KeyCode::UpArrow, true);
    Frame();
    Frame();
    engine::Input::InjectKey(engine::KeyCode::UpArrow, false);
    EXPECT_GT(vorl->transform()->position().z, 0.f);
    EXPECT_NEAR(Yaw(vorl), 0.f, 0.01f);
}

TEST_F(VorlControllerTest, SlidesAlongAWallInsteadOfEnteringIt) {
    // A wall across +z, its face at z = 1.2; the vorl (radius of the wall test 0.8) pushes
    // diagonally into it.
    Wall(Vector3(0, 0, 2.2f), Vector3(40, 10, 2));
    Steered s = MakeSteered();
    Stick(0.7071f, 0.7071f);
    for (int i = 0; i < 60; ++i) Frame();
    const Vector3 p = s.vorl->transform()->position();
    EXPECT_LT(p.z, 1.2f);
    EXPECT_GT(p.x, 3.f);
}

TEST_F(VorlControllerTest, UnsticksWithTheRawInputOnlyWhenNoWallIsWithinReach) {
    // Straight into a wall: the slide cancels the move. Face 1.0 ahead: beyond the ray's
    // reach (0.8), so the raw input moves the vorl; face 0.7 ahead: it stays.
    struct Case {
        float face;
        float expectedZ;
    } cases[] = {{1.0f, DT * 12.5f}, {0.7f, 0.f}};
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        engine::Physics::Reset();
        Wall(Vector3(0, 0, c.face + 1.f), Vector3(40, 10, 2));
        Steered s = MakeSteered();
        Stick(0, 1);
        Frame();
        EXPECT_NEAR(s.vorl->transform()->position().z, c.expectedZ, 1e-3f) << "wall face at " << c.face;
    }
}
