#include "game/match/UIIndicatorManager.h"

#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/MathUtils.h"
#include "game/home/SkinParameters.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"

using namespace engine;

void UIIndicator::Awake() { _mainCamera = Camera::main(); }

void UIIndicator::SetColor(const Color& c) {
    if (nameText) nameText->set_color(c);
    if (arrowImage) arrowImage->set_color(c);
}

void UIIndicator::SetTarget(Vorl* target) {
    _target = target;
    if (!target) return;
    if (nameText) nameText->set_text(target->Pseudo());
    _mainColor = target->CurrentSkinParameters().mainColor;
    SetColor(_mainColor);
}

void UIIndicator::SetTarget(Transform* center) {
    _eventTarget = center;
    if (nameText) {
        nameText->set_text("CHEST");
        nameText->set_color(Color(1.f, 0.64f, 0.04f));
    }
    if (arrowImage) arrowImage->set_color(Color::white());
}

UIIndicator::Placement UIIndicator::Place(const Vector3& v) {
    Placement p;
    if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) return p;
    p.visible = true;
    p.rotationZ = MathUtils::Vector2ToAngle(Vector2(v.x, v.y)) + 180.f;
    p.anchor = Vector2(Mathf::Clamp(v.x, 0.05f, 0.95f), Mathf::Clamp(v.y, 0.1f, 0.95f));
    return p;
}

void UIIndicator::UpdatePosition() {
    if (!_mainCamera) _mainCamera = Camera::main();
    Camera* cam = _mainCamera.get();
    if (!cam) return;
    if (Transform* ev = _eventTarget.get()) {
        const Vector3 world = ev->position();
        if (world.y < -5.f) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        const Vector3 s = cam->WorldToScreenPoint(world);
        if (rectTransform)
            rectTransform->transform()->set_position(Vector3(Mathf::Clamp(s.x, 0.05f, cam->pixelWidth() - 0.05f),
                                                Mathf::Clamp(s.y, 0.1f, cam->pixelHeight() - 0.1f), 0));
        return;
    }
    Vorl* target = _target.get();
    if (!target) return;
    if (target->IsDead()) {
        gameObject()->SetActive(false);
        return;
    }
    Vector3 world = target->transform()->position();
    const float minZ = cam->transform()->position().z - 15.f;
    if (world.z < minZ) world.z = minZ;
    const Placement p = Place(cam->WorldToViewportPoint(world));
    gameObject()->SetActive(p.visible);
    if (!p.visible) return;
    if (RectTransform* r = rectTransform.get()) {
        r->transform()->set_localRotation(Quat::Euler(0, 0, p.rotationZ));
        // The name stays upright while the arrow turns.
        if (nameText && nameText->transform()->IsChildOf(r->transform()))
            nameText->transform()->set_rotation(Quat::identity);
        r->set_anchorMin(p.anchor);
        r->set_anchorMax(p.anchor);
    }
    if (target->VorlMode() == Vorl::VorlModeEnum::WeakOpponentMode) {
        const float cycle = weakOpponentCycleTime > 0 ? weakOpponentCycleTime : 1.f;
        const float k = Time::time() / cycle;
        SetColor(Color::Lerp(_mainColor, weakOpponentGradient.Evaluate(k - std::floor(k)), 0.5f));
    } else if (!target->IsLocalPlayer()) {
        SetColor(_mainColor);
    }
}

void UIIndicatorManager::AddIndicator(Transform* center, Vorl* target) {
    (void)center;
    if (!indicatorTemplate || !target) return;
    GameObject* copy = Instantiate(indicatorTemplate, transform()->parent());
    UIIndicator* ind = copy ? copy->GetComponent<UIIndicator>() : nullptr;
    if (!ind) return;
    copy->SetActive(true);
    ind->SetTarget(target);
    _indicators.emplace_back(ind);
}

void UIIndicatorManager::Update() {
    for (const Ref<UIIndicator>& i : _indicators)
        if (i) i->UpdatePosition();
}
