/*
 * Builds a small scene in code that brings many rendering features together: a camera with a grey
 * filter, a light, ground with two cut holes, tinted boxes, particles and a canvas with text, a
 * radial fill, a joystick and a button. Build creates everything in one pass and returns nothing.
 * AddHole assembles each hole from layers, and FrameLabel redraws its text every frame.
 */
#include "content/test/RenderTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DevGui.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIBuilder.h"

namespace content {

using namespace engine;

namespace {

// The developer overlay's immediate label, drawn by Dear ImGui over the game.
class FrameLabel : public MonoBehaviour {
public:
    // An immediate label lasts for one frame only, so it is issued again on each update.
    void Update() override { DevGui::Label(8, 8, "frame " + std::to_string(Time::frameCount()), Color::white()); }
};

// The parts are children of one object, so their offsets are relative to the hole and they move
// with it. All use the same radius and 40 segments, so that their outlines line up.
void AddHole(const Vector3& at, float radius, const Color& rim) {
    auto* hole = GameObject::Create("Hole");
    hole->transform()->set_position(at);
    // The mask that cuts the ground, a dark shaft below it, and a rim.
    auto* mask = GameObject::Create("Mask", hole->transform());
    // The mask lies 0.01 above the hole's origin and the rim 0.02, since flat shapes at one height
    // would flicker against each other.
    mask->transform()->set_localPosition({0, 0.01f, 0});
    MeshRenderer::Add(mask, Meshes::Disc(radius, 40), Material::Create("Vorl/HoleMask"));
    auto* shaft = GameObject::Create("Shaft", hole->transform());
    // The shaft is 6 high and centred at -3, so it reaches from the ground down to -6, where the
    // bottom disc closes it.
    shaft->transform()->set_localPosition({0, -3.f, 0});
    MeshRenderer::Add(shaft, Meshes::Cylinder(radius, 6.f, 40, false, true),
                      Material::Create("Unlit/Color", {0.09f, 0.09f, 0.13f}));
    auto* bottom = GameObject::Create("Bottom", hole->transform());
    bottom->transform()->set_localPosition({0, -6.f, 0});
    MeshRenderer::Add(bottom, Meshes::Disc(radius, 40), Material::Create("Unlit/Color", {0.02f, 0.02f, 0.03f}));
    auto* ring = GameObject::Create("Rim", hole->transform());
    ring->transform()->set_localPosition({0, 0.02f, 0});
    // The ring starts at the hole's radius and grows outwards, so it frames the opening without
    // covering it.
    MeshRenderer::Add(ring, Meshes::Ring(radius, radius + 0.15f, 40), Material::Create("Unlit/Color", rim));
}

}  // namespace

void RenderTestScene::Build() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {0.45f, 0.7f, 0.95f, 1.f};
    cam->fieldOfView = 60.f;
    camGo->transform()->set_position({0, 11, -9});
    // The position has to be set first, because the direction is worked out from where the camera
    // stands. Here it looks down at about 48 degrees: 11 down over 10 forward.
    camGo->transform()->LookAt(Vector3(0, 0, 1));
    camGo->AddComponent<FrameLabel>();
    auto* gray = camGo->AddComponent<GrayscaleEffect>();
    // At strength 0 the effect is attached but the picture keeps its colours.
    gray->set_strength(0.f);

    auto* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 0.9f;
    sun->transform()->set_rotation(Quat::Euler(50, 30, 0));

    auto* ground = GameObject::Create("Ground");
    MeshRenderer::Add(ground, Meshes::Plane(60, 60, 4), Material::Create("Vorl/Ground", {0.55f, 0.6f, 0.62f}));

    AddHole(HOLE_A, HOLE_RADIUS, {0.2f, 0.5f, 1.f});
    AddHole(HOLE_B, HOLE_RADIUS, {1.f, 0.35f, 0.3f});

    const Color colors[] = {{0.95f, 0.75f, 0.2f}, {0.3f, 0.8f, 0.4f}, {0.85f, 0.35f, 0.75f}, {0.95f, 0.5f, 0.2f}};
    auto boxMaterial = Material::Create("Standard");
    // The boxes share this material, so the setting reaches all eight.
    boxMaterial->flatShading = true;
    // The depth repeats every three boxes, the height and colour every four, so no two boxes are
    // alike. For i = 5: x = 2.5, z = 5 + 2 * 1.5 = 8, h = 0.8 + 0.5 = 1.3, a turn of 100 degrees
    // and colors[1].
    for (int i = 0; i < 8; ++i) {
        auto* box = GameObject::Create("Box");
        float x = -6.f + 1.7f * i, z = 5.f + (i % 3) * 1.5f;
        float h = 0.8f + 0.5f * (i % 4);
        // The box mesh is centred, so half the height sets it on the ground.
        box->transform()->set_position({x, h * 0.5f, z});
        box->transform()->set_rotation(Quat::Euler(0, 20.f * i, 0));
        box->transform()->set_localScale({0.9f, h, 0.9f});
        auto* r = MeshRenderer::Add(box, Meshes::Box(), boxMaterial);
        // The colour goes on the renderer because the material is shared.
        r->SetColorOverride(colors[i % 4]);
    }

    auto* sparks = GameObject::Create("Sparks");
    sparks->transform()->set_position({0, 0.5f, 6});
    // This turn points the object's forward axis straight up.
    sparks->transform()->set_rotation(Quat::Euler(-90, 0, 0));
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startColor = {1.f, 0.9f, 0.4f, 1.f};
    ps->startSize = MinMax(0.15f, 0.3f);
    ps->startSpeed = MinMax(1.f, 3.f);
    ps->rateOverTime = 30;
    ps->gravityModifier = 0.3f;
    // An end alpha of 0 lets the sparks fade out instead of vanishing at once.
    ps->endColor = {1, 1, 1, 0};
    ps->material = Material::Create("Particles/Additive");

    Canvas* canvas = UI::CreateCanvas("Canvas", {540, 960}, 0.5f);
    Text* title = UI::CreateText("Title", canvas->transform(), TITLE, 72, Color::white(), {400, 100});
    title->set_alignment(TextAnchor::MiddleCenter);
    title->set_fontStyle(FontStyle::Bold);
    title->gameObject()->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.8f};
    RectTransform* trt = title->rectTransform();
    // Equal anchors pin the title to the top centre at a fixed size. With the pivot on its top
    // edge, -40 leaves a gap of 40 units above it.
    trt->set_anchorMin({0.5f, 1});
    trt->set_anchorMax({0.5f, 1});
    trt->set_pivot({0.5f, 1});
    trt->set_anchoredPosition({0, -40});

    Image* timer = UI::CreateImage("Timer", canvas->transform(), Sprite::Circle(128), {1, 0.85f, 0.2f, 1}, {90, 90});
    // The fill settings below apply only to the Filled type. An amount of 0.7 shows 252 of the 360
    // degrees, starting at the top.
    timer->set_type(Image::Type::Filled);
    timer->set_fillMethod(Image::FillMethod::Radial360);
    timer->set_fillOrigin(int(Image::Origin360::Top));
    timer->set_fillAmount(0.7f);
    RectTransform* irt = timer->rectTransform();
    irt->set_anchorMin({0, 1});
    irt->set_anchorMax({0, 1});
    irt->set_anchoredPosition({70, -200});

    Joystick* stick = Joystick::Create(canvas->transform(), 200);
    // The stick stays where it is placed and does not follow the touch.
    stick->floating = false;
    stick->background->set_anchoredPosition({0, -300});

    Button* play = UI::CreateButton("PlayButton", canvas->transform(), "Play", {220, 80});
    RectTransform* brt = play->rectTransform();
    brt->set_anchorMin({1, 1});
    brt->set_anchorMax({1, 1});
    // The pivot is the button's top right corner, so the offset is measured from there: 20 in from
    // the right edge and 200 below the top.
    brt->set_pivot({1, 1});
    brt->set_anchoredPosition({-20, -200});
}

}  // namespace content
