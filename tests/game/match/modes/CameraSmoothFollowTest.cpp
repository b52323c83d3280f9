// The follow camera: easing of distance and height, placement behind the target.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/match/CameraSmoothFollow.h"
#include "game/match/modes/defaultgame/TimedMatchRules.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class CameraFollowTest : public EngineTest {
protected:
    CameraSmoothFollow* follow = nullptr;
    GameObject* vorl = nullptr;
    // The target is left unset here, so each test decides when following begins.
    void BeforeEach() override {
        follow = GameObject::Create("Main Camera")->AddComponent<CameraSmoothFollow>();
        vorl = GameObject::Create("Vorl");
    }
};

}  // namespace

TEST_F(CameraFollowTest, WithoutATargetTheCameraStaysWhereItIs) {
    follow->transform()->set_position({3, 4, 5});
    Frames(30);
    EXPECT_EQ(follow->transform()->position(), Vector3(3, 4, 5));
}

TEST_F(CameraFollowTest, JumpFromLevelOneToTwentyEasesAtThirtyUnitsASecond) {
    // The fixture's vorl pointer does not get in the way: a name before :: is looked up only among
    // namespaces and types.
    auto start = *vorl::defaultgame::TimedMatchRules::CameraDistance(Vorl::VorlModeEnum::NormalMode, 1);
    auto top = *vorl::defaultgame::TimedMatchRules::CameraDistance(Vorl::VorlModeEnum::NormalMode, 20);
    follow->target = vorl->transform();
    // Snapping sets the distance and height at once, so the easing measured below starts from
    // exactly 13 and 16.
    follow->SnapDistance(start.first, start.second);
    Frames(1);
    EXPECT_FLOAT_EQ(follow->distance, 13);
    EXPECT_FLOAT_EQ(follow->height, 16);

    follow->SetDistance(top.first);
    follow->SetHeight(top.second);
    // Height has 130 - 16 = 114 units to go, at one unit a frame. Distance has 175 - 13 = 162, so
    // it is still short here and arrives 48 frames later.
    Frames(114);  // 3.8 s
    EXPECT_NEAR(follow->height, 130, 1e-3);
    EXPECT_LT(follow->distance, 175);
    Frames(48);  // 5.4 s in all
    EXPECT_NEAR(follow->distance, 175, 1e-3);
    Frames(10);
    EXPECT_FLOAT_EQ(follow->distance, 175) << "no overshoot";
}

TEST_F(CameraFollowTest, SitsBehindAndAboveTheTargetAndLooksAtIt) {
    vorl->transform()->set_position({10, 0, 20});
    vorl->transform()->set_eulerAngles({0, 90, 0});  // heading +x
    // Strong damping lets the camera settle within the 30 frames, close enough for the 0.05
    // tolerance.
    follow->rotationDamping = 100;
    follow->heightDamping = 100;
    follow->target = vorl->transform();
    follow->SnapDistance(13, 16);
    Frames(30);
    Vector3 p = follow->transform()->position();
    // Behind a target heading +x means towards -x, so the camera belongs at x = -3 with z
    // unchanged.
    EXPECT_NEAR(p.x, 10 - 13, 0.05);
    EXPECT_NEAR(p.z, 20, 0.05);
    EXPECT_NEAR(p.y, 16, 0.05);
    Vector3 toTarget = Vec3::Normalized(vorl->transform()->position() - p);
    EXPECT_NEAR(Vec3::Dot(follow->transform()->forward(), toTarget), 1, 1e-3);
}

TEST_F(CameraFollowTest, ADistanceAskedBeforeTheFirstFrameIsKept) {
    follow->target = vorl->transform();
    follow->SetDistance(50);
    Frames(1);
    // Checks the distance asked for, not the eased one, which may still be on its way. The first
    // frame must not replace it with a starting value.
    EXPECT_FLOAT_EQ(follow->TargetDistance(), 50);
}
