/*
 * Builds a vorl as a tree of objects modelled one unit across: a hole drawn into the ground, solid
 * shaft pieces, convex triggers, flat canvases, a death timer and a crown. BuildVorl gathers the
 * growing parts, the triggers and the solids in three lists and hands them to the Vorl component,
 * which it adds last. VorlTemplate wraps this in a prefab; SpawnVorl instantiates it and sets
 * identity, layer and first level. The shaft is missing from the list of growing parts because
 * VorlShaft follows the vorl's size and scales it.
 */
#include "content/match/VorlTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/Vorl.h"
#include "game/match/VorlTrigger.h"

namespace content::match {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int PRISM_SIDES = 16;

// A vertical prism around the y axis, radius 0.5 (one diameter across), from y0 to y1.
// The polygon's sides touch the circle from outside, so the whole disc lies inside it.
std::shared_ptr<const engine::PhysicsMesh> Prism(float y0, float y1) {
    auto m = std::make_shared<engine::PhysicsMesh>();
    // The middle of a side is nearer the axis than a corner by the factor cos(PI / 16), about
    // 0.981. Corners at 0.5 / 0.981, about 0.51, put the middles of the sides at 0.5. With the
    // corners themselves at 0.5 the sides would cut slivers off the disc, and something at the
    // very edge of the hole could miss the trigger.
    const float r = 0.5f / std::cos(engine::Mathf::PI / PRISM_SIDES);
    for (int i = 0; i < PRISM_SIDES; ++i) {
        const float a = 2.f * engine::Mathf::PI * static_cast<float>(i) / PRISM_SIDES;
        m->vertices.push_back({r * std::cos(a), y0, r * std::sin(a)});
        m->vertices.push_back({r * std::cos(a), y1, r * std::sin(a)});
    }
    // Holds corner points without triangles, so it is meant as a convex hull and depends on
    // AddTrigger marking the collider convex.
    return m;
}

// One piece of the shaft's ring, in two convex parts: the lip (part 0), from the hole's
// edge at the ground out to the wall's radius below it, and the wall under it (part 1).
std::shared_ptr<const engine::PhysicsMesh> ShaftSegment(int k, int part) {
    // One hull over both parts would run straight from the hole's edge to the foot of the wall and
    // fill the space under the lip, hence the split. In the same way a single hull over the whole
    // ring would close the hole.
    auto m = std::make_shared<engine::PhysicsMesh>();
    // Polygon sides touch the circles from outside, so the round hole stays open.
    const float widen = 1.f / std::cos(engine::Mathf::PI / SHAFT_SEGMENTS);
    for (int side = 0; side < 2; ++side) {
        // Piece k spans the angles of steps k and k + 1, so neighbours share their corner points,
        // and the last piece ends at the full turn where piece 0 begins. That leaves no gap in the
        // ring.
        const float a = 2.f * engine::Mathf::PI * static_cast<float>(k + side) / SHAFT_SEGMENTS;
        const Vector3 dir(std::cos(a) * widen, 1.f, std::sin(a) * widen);
        // The widening is already in dir, so radius means the distance to the middle of a polygon
        // side, not to its corner.
        auto at = [&](float radius, float y) { return Vector3(dir.x * radius, y, dir.z * radius); };
        if (part == 0) {
            m->vertices.push_back(at(0.5f, 0.f));
            m->vertices.push_back(at(SHAFT_OUTER, 0.f));
            m->vertices.push_back(at(SHAFT_WALL, -SHAFT_LIP_DEPTH));
            m->vertices.push_back(at(SHAFT_OUTER, -SHAFT_LIP_DEPTH));
        } else {
            m->vertices.push_back(at(SHAFT_WALL, -SHAFT_LIP_DEPTH));
            m->vertices.push_back(at(SHAFT_OUTER, -SHAFT_LIP_DEPTH));
            m->vertices.push_back(at(SHAFT_WALL, -SHAFT_DEPTH));
            m->vertices.push_back(at(SHAFT_OUTER, -SHAFT_DEPTH));
        }
    }
    return m;
}

engine::MeshCollider* AddTrigger(GameObject* go, std::shared_ptr<const engine::PhysicsMesh> shape) {
    auto* c = go->AddComponent<engine::MeshCollider>();
    c->set_convex(true);
    c->set_sharedMesh(std::move(shape));
    c->set_isTrigger(true);
    return c;
}

// A world-space canvas lying flat on the ground, one unit across before scaling.
engine::Canvas* FlatCanvas(const std::string& name, Transform* parent, int sortingOrder) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_localPosition(Vector3(0.f, 0.02f, 0.f));
    // A quarter turn about x lays the canvas's upward direction along +z. A negative y on the
    // canvas therefore lies towards -z on the ground.
    go->transform()->set_localRotation(engine::Quat::Euler(90.f, 0.f, 0.f));
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->set_sizeDelta(engine::Vector2(1.f, 1.f));
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// The RectTransform goes on first, so the graphic joins an object that already has its size and
// place.
template <class G>
G* Widget(const std::string& name, Transform* parent, const engine::Vector2& size, const engine::Vector2& at = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(at);
    return go->AddComponent<G>();
}

// The sprite shows as a sweep starting at the top, and the fill amount, from 0 to 1, says how much
// of the turn is visible.
engine::Image* RadialFill(const std::string& name, Transform* parent, float size, const engine::Color& color,
                          std::shared_ptr<engine::Sprite> sprite) {
    auto* image = Widget<engine::Image>(name, parent, {size, size});
    image->set_sprite(std::move(sprite));
    image->set_type(engine::Image::Type::Filled);
    image->set_fillMethod(engine::Image::FillMethod::Radial360);
    image->set_fillOrigin(static_cast<int>(engine::Image::Origin360::Top));
    image->set_color(color);
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(const std::string& name, Transform* parent, const engine::Vector2& size, int fontSize) {
    auto* text = Widget<engine::Text>(name, parent, size);
    text->set_fontSize(fontSize);
    text->set_alignment(engine::TextAnchor::MiddleCenter);
    // Lets a long name run past the sides of its box instead of breaking into lines.
    text->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->raycastTarget = false;
    return text;
}

GameObject* BuildVorl(Transform* parent, const engine::Color& rim) {
    // Lives until the function returns and so spans the whole construction. VorlShaft is added
    // long before Vorl, yet its Awake searches its parents for Vorl; if that Awake ran before the
    // tree was complete, the shaft would stay unscaled.
    engine::World::Batch batch;
    GameObject* root = GameObject::Create("Vorl", parent);
    auto* body = root->AddComponent<engine::Rigidbody>();
    // A kinematic body is moved by code alone: neither collisions nor gravity push the vorl about.
    body->set_isKinematic(true);
    body->set_useGravity(false);
    std::vector<engine::Ref<Transform>> sizeTransforms;
    std::vector<engine::Ref<GameObject>> triggers;
    std::vector<engine::Ref<GameObject>> solids;

    // What is made here goes on the list of transforms that Vorl sizes. Do not nest one such
    // object under another, or the size would apply twice to the inner one.
    auto sized = [&](const std::string& name, Transform* under) {
        GameObject* go = GameObject::Create(name, under);
        sizeTransforms.emplace_back(go->transform());
        return go;
    };

    // Swallow trigger, two levels below the vorl: as wide as the hole, and reaching down
    // the shaft so that a falling object stays inside it until it is captured.
    GameObject* swallowHolder = sized("Swallow", root->transform());
    GameObject* swallow = GameObject::Create("SwallowTrigger", swallowHolder->transform());
    AddTrigger(swallow, Prism(SWALLOW_BOTTOM, SWALLOW_TOP));
    auto* trigger = swallow->AddComponent<VorlTrigger>();
    triggers.emplace_back(swallow);

    // The vorl's own meshes: the hole cut into the ground, the rim and the shaft's inside.
    GameObject* models = sized("Models", root->transform());
    {
        GameObject* mask = GameObject::Create("HoleMask", models->transform());
        // The flat layers are kept apart by small heights: mask 0.005, rim 0.01, canvases 0.02,
        // heading marker 0.03. At equal heights they would flicker through each other.
        mask->transform()->set_localPosition(Vector3(0.f, 0.005f, 0.f));
        engine::MeshRenderer::Add(mask, engine::Meshes::Disc(0.5f, 48), engine::Material::Create("Vorl/HoleMask"));
        GameObject* ring = GameObject::Create("Rim", models->transform());
        ring->transform()->set_localPosition(Vector3(0.f, 0.01f, 0.f));
        engine::MeshRenderer::Add(ring, engine::Meshes::Ring(0.5f, 0.56f, 48), engine::Material::Create("Unlit/Color", rim));
        GameObject* inside = GameObject::Create("ShaftMesh", models->transform());
        // Lowered by half the cylinder's height of 6, so that its upper edge meets the ground.
        inside->transform()->set_localPosition(Vector3(0.f, -3.f, 0.f));
        engine::MeshRenderer::Add(inside, engine::Meshes::Cylinder(0.5f, 6.f, 32, false, true),
                                  engine::Material::Create("Standard", engine::Color(0.08f, 0.08f, 0.12f, 1.f)));
    }

    // The shaft's solids on their own body, so that they can sit on the vorl's solid layer.
    GameObject* shaft = GameObject::Create("Shaft", root->transform());
    {
        auto* shaftBody = shaft->AddComponent<engine::Rigidbody>();
        shaftBody->set_isKinematic(true);
        shaftBody->set_useGravity(false);
        shaft->AddComponent<VorlShaft>();
        // The body's object and its pieces all go on this list, 1 + 2 * SHAFT_SEGMENTS entries in
        // the end. A solid added later has to be entered as well, or Vorl does not learn of it.
        solids.emplace_back(shaft);
        for (int k = 0; k < SHAFT_SEGMENTS; ++k)
            for (int part = 0; part < 2; ++part) {
                GameObject* piece = GameObject::Create("ShaftSegment" + std::to_string(k) + (part ? "Wall" : "Lip"),
                                                       shaft->transform());
                auto* c = piece->AddComponent<engine::MeshCollider>();
                c->set_convex(true);
                c->set_sharedMesh(ShaftSegment(k, part));
                solids.emplace_back(piece);
            }
    }

    // Core, bottom and destroy triggers: children of the vorl, scaled with it.
    GameObject* core = sized("PipeCore", root->transform());
    core->set_tag("PipeCore");
    AddTrigger(core, Prism(-0.25f, 0.25f));
    auto* vorlCore = core->AddComponent<VorlCore>();
    triggers.emplace_back(core);
    GameObject* bottom = sized("PipeBottom", root->transform());
    bottom->set_tag("PipeBottom");
    AddTrigger(bottom, Prism(BOTTOM_BOTTOM, BOTTOM_TOP));
    triggers.emplace_back(bottom);
    GameObject* destroy = sized("PipeDestroy", root->transform());
    destroy->set_tag("PipeDestroy");
    AddTrigger(destroy, Prism(DESTROY_BOTTOM, DESTROY_TOP));
    triggers.emplace_back(destroy);

    // Heading: the direction transform turns, the marker sits beyond the rim.
    GameObject* direction = sized("Direction", root->transform());
    GameObject* marker = GameObject::Create("Heading", direction->transform());
    // At 0.82 the marker clears both the rim, which ends at 0.56, and the experience ring, which
    // ends at 0.6. The quarter turn below points the cone's tip along +z, away from the hole.
    marker->transform()->set_localPosition(Vector3(0.f, 0.03f, 0.82f));
    marker->transform()->set_localRotation(engine::Quat::Euler(90.f, 0.f, 0.f));
    auto* markerRenderer = engine::MeshRenderer::Add(marker, engine::Meshes::Cone(0.08f, 0.14f, 3),
                                                     engine::Material::Create("Unlit/Color"));

    GameObject* skins = sized("Skin", root->transform());  // skins are one unit wide: the holder gives the diameter

    // Interface over the vorl: the experience ring and the name label with its rank icon.
    GameObject* ui = sized("Interface", root->transform());
    engine::Canvas* ringCanvas = FlatCanvas("Canvas", ui->transform(), 0);
    // A width of 1.2 gives an outer radius of 0.6, just beyond the rim's 0.56.
    auto* ring = RadialFill("XpRing", ringCanvas->transform(), 1.2f, engine::Color::white(),
                            engine::Sprite::RingSprite(128, 0.08f));
    ring->set_fillAmount(0.f);
    GameObject* pseudo = GameObject::Create("Pseudo", ringCanvas->transform());
    // On the lying canvas this is 0.8 behind the centre. The label is 0.25 high and so covers
    // 0.675 to 0.925, clear of the ring's 0.6.
    pseudo->AddComponent<engine::RectTransform>()->set_anchoredPosition(engine::Vector2(0.f, -0.8f));
    auto* pseudoText = Label("PseudoText", pseudo->transform(), {1.5f, 0.25f}, 1);
    // Centred at -0.9 and 0.25 wide, the icon ends at -0.775, just left of the text box that
    // begins at -0.75. If the text box grows wider, the icon has to move out too.
    auto* rankIcon = Widget<engine::Image>("RankIcon", pseudo->transform(), {0.25f, 0.25f}, {-0.9f, 0.f});
    rankIcon->raycastTarget = false;

    // Death timer: its own object, scaled by the vorl's size when the level is set.
    GameObject* deathTimer = GameObject::Create("DeathTimer", root->transform());
    // Order 1 puts this canvas in front of the ring's, which has order 0 and the same local
    // height.
    engine::Canvas* deathCanvas = FlatCanvas("DeathCanvas", deathTimer->transform(), 1);
    auto* deathImage = RadialFill("DeathFill", deathCanvas->transform(), 1.f, engine::Color(1.f, 1.f, 1.f, 0.6f),
                                  engine::Sprite::Circle(64));
    auto* deathText = Label("DeathText", deathCanvas->transform(), {1.f, 1.f}, 1);
    deathTimer->SetActive(false);

    // The leader's crown, hidden until the ranking gives it.
    GameObject* crown = GameObject::Create("Crown", root->transform());
    auto* vorlCrown = crown->AddComponent<VorlCrown>();
    GameObject* crownModel = GameObject::Create("CrownModel", crown->transform());
    crownModel->transform()->set_localPosition(Vector3(0.f, 1.f, 0.f));
    engine::MeshRenderer::Add(crownModel, engine::Meshes::Cone(0.5f, 0.6f, 5),
                              engine::Material::Create("Standard", engine::Color(1.f, 0.8f, 0.1f, 1.f)));
    vorlCrown->references.crownTransform = crownModel->transform();
    crown->SetActive(false);

    auto* vorl = root->AddComponent<Vorl>();
    // This has to be a reference: the assignments below write into the component, while a copy
    // would leave Vorl without its parts.
    auto& r = vorl->references;
    r.sizeTransforms = sizeTransforms;
    r.colliderObjects = solids;
    r.triggerObjects = triggers;
    r.deathTimerObject = deathTimer;
    r.deathTimerImage = deathImage;
    r.deathTimerText = deathText;
    r.pseudoObject = pseudo;
    r.pseudoRankSprite = rankIcon;
    r.pseudoText = pseudoText;
    r.fallingObjectTrigger = trigger;
    r.core = vorlCore;
    r.directionTransform = direction->transform();
    r.directionTriangleSprite = markerRenderer;
    r.skinTransform = skins->transform();
    r.xpBarImage = ring;
    r.crownObject = crown;
    return root;
}

}  // namespace

engine::Prefab VorlTemplate(const engine::Color& rim) {
    // The rim colour is captured by value, since the lambda runs at a later instantiation, when
    // the caller's colour may be gone.
    return engine::Prefab{"Vorl", [rim](Transform* parent) { return BuildVorl(parent, rim); }};
}

// A vorl that is not the local player's is made a bot; there is no third case. When the template
// gives no Vorl the result is null after a logged error, so callers must check it.
Vorl* SpawnVorl(const Vector3& at, int playerId, int layerIndex, bool localPlayer, Transform* parent) {
    GameObject* go = engine::Instantiate(VorlTemplate(), at, engine::Quat::identity, parent);
    Vorl* vorl = go ? go->GetComponent<Vorl>() : nullptr;
    if (!vorl) {
        engine::Log::Error("[VorlTemplate] the vorl template made no vorl");
        return nullptr;
    }
    vorl->SetPlayerId(playerId);
    vorl->SetIsLocalPlayer(localPlayer);
    vorl->SetIsBot(!localPlayer);
    vorl->SetVorlLayerIndex(layerIndex);
    // The level comes last, when the id, the bot flag and the layer are already in place.
    vorl->SetLevel(1, false, 0.f);
    return vorl;
}

void VorlShaft::Awake() {
    Vorl* vorl = GetComponentInParent<Vorl>();
    // Without a Vorl above it the shaft keeps its own scale and follows no size changes.
    if (!vorl) return;
    vorl->OnSizeChanged.Subscribe(this, &VorlShaft::OnVorlSizeChanged);
    // The event tells only of later changes, so the current size is applied here once. The ring is
    // modelled with its edge at 0.5, which makes the size the hole's diameter: at size 3 the edge
    // lies at 1.5.
    transform()->set_localScale(engine::Vec3::one * vorl->Size());
}

// Leaves the scaling to the change itself and only names the target, the same uniform scale that
// Awake sets.
void VorlShaft::OnVorlSizeChanged(const VorlSizeChange& change) {
    change.ScaleTo(transform(), engine::Vec3::one * change.size);
}

}  // namespace content::match
