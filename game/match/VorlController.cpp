/*
 * Turns stick or key input into a heading and a wall-aware move of the vorl on the same object.
 * Each frame an Update reads its input, calls TurnTowards, checks the permission to move and hands
 * a frame-scaled step to MoveWithWalls. Turning comes first because the wall cast looks along the
 * vorl's forward direction. The joystick path also smooths the step and scales it by level; the
 * keyboard path sends it raw.
 */
#include "game/match/VorlController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/foundation/Tuning.h"
#include "game/foundation/MathUtils.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"

namespace {
constexpr const char* WALL_LAYER = "InvisibleWall";
constexpr float STUCK_SQR = 1e-11f;
}  // namespace

void VorlController::Awake() { _vorl = GetComponent<Vorl>(); }

Vorl* VorlController::GetVorl() const { return _vorl.get(); }

void VorlController::TurnTowards(const engine::Vector3& input) {
    Vorl* vorl = _vorl.get();
    // A zero input has no direction, so the vorl keeps its last heading when the stick is
    // released.
    if (!vorl || (input.x == 0.f && input.z == 0.f)) return;
    const float yaw = MathUtils::Vector2ToAngle(engine::Vector2(-input.x, input.z));
    vorl->SetRotation(engine::Quat::Euler(0.f, yaw, 0.f));
}

void VorlController::MoveWithWalls(engine::Vector3 m, const engine::Vector3& input, float k) {
    Vorl* vorl = _vorl.get();
    if (!vorl) return;
    // The probe is a little narrower than the vorl's radius: size 10 gives 4, or 3.2 while dead. A
    // dead vorl of size 2 gives 0, which skips the cast below.
    const float r = 0.4f * (vorl->IsDead() ? vorl->Size() - 2.f : vorl->Size());
    const engine::Vector3 origin = vorl->CurrentPosition();
    const engine::Vector3 forward = vorl->ForwardDirection();
    const float distance = engine::Vec3::Magnitude(m) * vorl->Speed();
    if (distance > 0.f && r > 0.f) {
        // Each projection works on the result of the one before, so in a corner the second wall
        // also takes its share out of the step.
        for (const auto& hit : engine::Physics::SphereCastAll(origin, r, forward, distance, _wallLayerMask))
            m = engine::Vec3::ProjectOnPlane(m, hit.normal);
    }
    vorl->TranslatePosition(m * vorl->Speed() * k);
    // STUCK_SQR is compared with a squared length, so it means a step of about 3e-6 units. If
    // input is held but sliding has cancelled the step, the raw input step is applied without
    // speed or k, provided the centre ray meets no wall within r.
    if (engine::Vec3::SqrMagnitude(input) > 0.f && engine::Vec3::SqrMagnitude(m) < STUCK_SQR) {
        if (!engine::Physics::Raycast(origin, forward, r, _wallLayerMask))
            vorl->TranslatePosition(input * engine::Time::deltaTime() * VorlJoystickController::JOYSTICK_SENSITIVITY);
    }
}

// The base class leaves the mask at 0, so the concrete controller has to fill it before its first
// MoveWithWalls.
void VorlJoystickController::Start() { _wallLayerMask = engine::LayerMask::GetMask(WALL_LAYER); }

void VorlJoystickController::Update() {
    Vorl* vorl = _vorl.get();
    if (!vorl) return;
    const engine::Vector3 input(engine::Input::GetAxis("Horizontal"), 0.f, engine::Input::GetAxis("Vertical"));
    TurnTowards(input);

    // Checked after TurnTowards, so the vorl can still turn while it may not move. Returning here
    // also leaves previousMovement as it was.
    BaseGameManager* manager = BaseGameManager::Instance.get();
    if ((manager && manager->GameIsPaused) || !_canMove) return;

    engine::Vector3 m = input * engine::Time::deltaTime() * JOYSTICK_SENSITIVITY;
    const GeneralConfig* general = &Tuning::Get<GeneralConfig>();
    if (general && general->AutoRunControls) {
        if (engine::Input::GetMouseButtonUp(0)) _autoRunning = true;
        const bool hasInput = engine::Vec3::SqrMagnitude(m) > 0.f;
        // With input, the step is the mean of the new and the previous one. Without input,
        // auto-run repeats the last step, while otherwise it halves each frame: 0.8, 0.4, 0.2.
        if (hasInput) m = (m + previousMovement) * 0.5f;
        else if (_autoRunning) m = previousMovement;
        else m = previousMovement * 0.5f;
    }
    // Stored before the walls alter the step, so sliding along one does not slow the smoothed
    // movement.
    previousMovement = m;

    float k = 1.f;
    if (general)
        k = VorlRules::SpeedModifier(vorl->Level(), general->ModifySpeed, general->StartSpeedModifier,
                                     general->EndSpeedModifier);
    MoveWithWalls(m, input, k);
}

void VorlKeyboardController::Start() { _wallLayerMask = engine::LayerMask::GetMask(WALL_LAYER); }

void VorlKeyboardController::Update() {
    Vorl* vorl = _vorl.get();
    if (!vorl) return;
    engine::Vector3 input(0.f);
    // Left wins when both horizontal keys are held, and up wins over down below.
    if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) input.x = -1.f;
    else if (engine::Input::GetKey(engine::KeyCode::RightArrow)) input.x = 1.f;
    if (engine::Input::GetKey(engine::KeyCode::UpArrow)) input.z = 1.f;
    else if (engine::Input::GetKey(engine::KeyCode::DownArrow)) input.z = -1.f;

    if (engine::Input::GetKeyDown(engine::KeyCode::Equals)) {
        vorl->SetLevel(vorl->Level() + 1, false, 0.f);
        // The level is read back from the vorl, so the log shows what SetLevel left there rather
        // than what was asked for.
        engine::Log::Info("Set level " + std::to_string(vorl->Level()));
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Minus)) {
        vorl->SetLevel(vorl->Level() - 1, false, 0.f);
        engine::Log::Info("Set level " + std::to_string(vorl->Level()));
    }
    TurnTowards(input);
    if (!_canMove) return;
    MoveWithWalls(input * engine::Time::deltaTime() * JOYSTICK_SENSITIVITY, input, 1.f);
}
