/*
 * Turns the extras of a parsed map into scene objects and registers them with one ExtraManager.
 * BuildExtras does nothing for a map without extras; otherwise it makes the manager first, places
 * factories, balls and cannons as its children and adds each to the matching list. Corks are not
 * placed here: the manager receives a prefab to make them from. The timer bar comes last and is
 * linked to the manager through its view. The meshes made here carry their colours in themselves,
 * which lets them share one white material.
 */
#include "content/maps/MapExtras.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/templates/city/CityTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/FallingObject.h"
#include "game/match/extras/Cork.h"
#include "game/match/extras/CorkCannon.h"
#include "game/match/extras/ExtraManager.h"
#include "game/match/extras/ExtraUIView.h"
#include "game/match/movers/MovableHelpers.h"

namespace content::maps {
namespace {

using engine::Color;
using engine::Vector3;
using namespace engine::Meshes;

// Scales first and moves afterwards, so the position is not scaled. With position y 0.4 and scale
// y 0.8, a point at height 0.5 ends at 0.5 * 0.8 + 0.4 = 0.8.
engine::Matrix4x4 At(const Vector3& p, const Vector3& s) { return glm::scale(glm::translate(engine::Matrix4x4(1), p), s); }

// Created on the first call and kept for the rest of the program. A change to this material would
// show on every ball, cork, cannon and chimney; it stays white so that the colours of the mesh
// parts come through.
std::shared_ptr<engine::Material> Shared() {
    static std::shared_ptr<engine::Material> m = engine::Material::Create("Standard", Color::white());
    return m;
}

// A small swallowable ball that turns in place: fever balls and chase-mode balls.
engine::GameObject* Ball(const char* name, const char* tag, const Color& core, const Color& ring, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size({0.9f, 0.9f, 0.9f});
    // Half the box's height, which puts its bottom at the object's origin; the position in the map
    // is therefore the point on the ground.
    box->set_center({0, 0.45f, 0});
    go->AddComponent<engine::Rigidbody>()->set_mass(0.5f);
    auto* fo = go->AddComponent<FallingObject>();
    fo->SetSizeRequired(1);
    fo->SetBotSizeRequired(1);
    fo->SetPoints(1);
    fo->SetObjectTags({tag});
    engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
    model->transform()->set_localPosition({0, 0.5f, 0});
    // The name is part of the mesh's key because the colours are built into the mesh: two balls of
    // different colours need different names.
    const std::string meshName = std::string("extra/") + name;
    auto mesh = Get(meshName, [&] {
        // The sphere shrinks to a radius of 0.45, while the ring grows to 0.54 to 0.72 and so
        // stands clear of it.
        return Merge({{Sphere(0.5f, 16, 10), At({0, 0, 0}, Vector3(0.9f)), core},
                      {Ring(0.45f, 0.6f, 24), At({0, 0, 0}, Vector3(1.2f)), ring}},
                     meshName);
    });
    engine::MeshRenderer::Add(model, mesh, Shared());
    // The loop is on the model child, so the collider and the rigidbody on the parent are not
    // turned by it.
    model->AddComponent<RotateLoop>()->m_Rotation = {0, 6, 0};
    return go;
}

// Returns a name and a builder; no cork exists until the prefab is instantiated, and each
// instantiation runs the builder again.
engine::Prefab CorkTemplate() {
    return {"Cork", [](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create("Cork", parent);
                auto* capsule = go->AddComponent<engine::CapsuleCollider>();
                capsule->set_radius(0.5f);
                capsule->set_height(1.2f);
                go->AddComponent<engine::Rigidbody>()->set_mass(0.5f);
                auto* fo = go->AddComponent<FallingObject>();
                // A cork asks for no size and gives no points, where a ball has 1 for each.
                fo->SetSizeRequired(0);
                fo->SetBotSizeRequired(0);
                fo->SetPoints(0);
                fo->SetObjectTags({"cork"});
                auto mesh = Get("extra/cork", [] {
                    // Stretched to a height of 1.2 and left 1 wide, to match the capsule's height
                    // and its radius of 0.5.
                    return Merge({{Cylinder(0.5f, 1.f, 14), At({0, 0, 0}, {1.f, 1.2f, 1.f}), {0.72f, 0.52f, 0.3f}}},
                                 "extra/cork");
                });
                engine::MeshRenderer::Add(go, mesh, Shared());
                auto* cork = go->AddComponent<Quobix::Extra::Cork>();
                cork->fallingObject = fo;
                cork->capsuleCollider = capsule;
                return go;
            }};
}

// Only the picture of a cannon: it has no collider or body, and BuildExtras adds the component
// that makes it work.
engine::GameObject* Cannon(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("CorkCannon", parent);
    auto mesh = Get("extra/cannon", [] {
        // The first part is the base. The barrel's matrix works from right to left: the cylinder
        // is stretched to 0.9 by 2.4, tipped 70 degrees from upright toward +z, which leaves it 20
        // degrees above level, and then moved to its mount.
        return Merge({{Cylinder(0.5f, 1.f, 16), At({0, 0.4f, 0}, {2.4f, 0.8f, 2.4f}), {0.25f, 0.25f, 0.3f}},
                      {Cylinder(0.5f, 1.f, 14), glm::rotate(At({0, 1.4f, 0.6f}, {1.f, 1.f, 1.f}), glm::radians(70.f), Vector3(1, 0, 0)) *
                                                  At({0, 0, 0}, {0.9f, 2.4f, 0.9f}),
                       {0.15f, 0.15f, 0.18f}}},
                     "extra/cannon");
    });
    engine::MeshRenderer::Add(go, mesh, Shared());
    return go;
}

// A city kiosk with its own rules and a chimney. The fields set here, such as size 6 and 8 points,
// are given to the city builder in place of values from a map entry.
engine::GameObject* Factory(engine::Transform* parent) {
    const auto* kiosk = city::FindKind("city/kiosk");
    city::ObjectFields f;
    f.sizeRequired = f.botSizeRequired = 6;
    f.points = 8;
    f.objectType = 3;
    f.canBeTransparent = false;
    f.objectTags = {"factory"};
    engine::GameObject* go = city::BuildObject(*kiosk, f, 2, parent);
    go->set_name("Factory");
    auto chimney = Get("extra/chimney", [] {
        return Merge({{Cylinder(0.5f, 1.f, 12), At({0, 0, 0}, {0.8f, 3.f, 0.8f}), {0.6f, 0.25f, 0.2f}}}, "extra/chimney");
    });
    engine::GameObject* top = engine::GameObject::Create("Chimney", go->transform());
    // The chimney is 3 high and centred at height 4, so it spans 2.5 to 5.5.
    top->transform()->set_localPosition({0.8f, 4.f, 0.8f});
    engine::MeshRenderer::Add(top, chimney, Shared());
    return go;
}

// Builds the overlay with the timer bar. It is created without a parent, so it stands outside the
// map's own tree.
void HungryTimer(Quobix::Extra::ExtraManager* manager) {
    engine::GameObject* ui = engine::GameObject::Create("ExtraUI");
    auto* canvas = ui->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 5;
    ui->AddComponent<engine::RectTransform>()->Stretch();
    auto* view = ui->AddComponent<Quobix::Extra::ExtraUIView>();
    engine::GameObject* panel = engine::GameObject::Create("HungryMode", ui->transform());
    auto* r = panel->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, halfway across and 82% of the way up, so sizeDelta below is
    // the bar's actual size of 220 by 26 on any screen.
    r->set_anchorMin({0.5f, 0.82f});
    r->set_anchorMax({0.5f, 0.82f});
    r->set_sizeDelta({220, 26});
    panel->AddComponent<engine::Image>()->set_color({0, 0, 0, 0.5f});
    engine::GameObject* fill = engine::GameObject::Create("Fill", panel->transform());
    fill->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = fill->AddComponent<engine::Image>();
    image->set_sprite(engine::Sprite::White());
    // The visible length comes from the image's fill amount, not from resizing its rectangle,
    // which stays stretched over the panel.
    image->set_type(engine::Image::Type::Filled);
    image->set_fillMethod(engine::Image::FillMethod::Horizontal);
    image->set_color({1.f, 0.45f, 0.1f, 1});
    view->hungryModeObject = panel;
    view->hungryModelFill = image;
    manager->extraUIView = view;
}

}  // namespace

void BuildExtras(engine::GameObject* root, const MapData& d) {
    const ExtrasData& x = d.extras;
    // Such a map gets neither a manager nor a timer, so code that looks for them must accept their
    // absence. A single entry in one list is enough to build both.
    if (x.factories.empty() && x.feverBalls.empty() && x.corkCannons.empty() && x.chaseBalls.empty()) return;
    engine::GameObject* holder = engine::GameObject::Create("ExtraManager", root->transform());
    auto* manager = holder->AddComponent<Quobix::Extra::ExtraManager>();
    // The holder keeps its default place under the root, so the positions from the map file are
    // used unchanged as local ones.
    engine::Transform* parent = holder->transform();
    for (const char* item : {"city/bin", "city/hydrant", "city/bench"}) manager->factoryItemObjects.push_back(city::Template(item));
    for (const Vector3& p : x.factories) {
        engine::GameObject* f = Factory(parent);
        f->transform()->set_localPosition(p);
        manager->factories.emplace_back(f);
    }
    for (const Vector3& p : x.feverBalls) {
        engine::GameObject* b = Ball("FeverBall", "fever_ball", {1.f, 0.35f, 0.1f}, {1.f, 0.85f, 0.2f}, parent);
        b->transform()->set_localPosition(p);
        manager->feverBalls.emplace_back(b);
    }
    for (const Vector3& p : x.chaseBalls) {
        // The tag differs from the object's name; code that looks for chase balls by tag has to
        // use this string.
        engine::GameObject* b = Ball("ChaseBall", "BlackVorlPowerUp", {0.05f, 0.05f, 0.08f}, {0.6f, 0.2f, 1.f}, parent);
        b->transform()->set_localPosition(p);
        manager->chaseModeBalls.emplace_back(b);
    }
    // Set even when the map has no cannons.
    manager->corkObject = CorkTemplate();
    for (const Vector3& p : x.corkCannons) {
        engine::GameObject* c = Cannon(parent);
        c->transform()->set_localPosition(p);
        manager->corkCannons.emplace_back(c->AddComponent<Quobix::Extra::CorkCannon>());
    }
    HungryTimer(manager);
}

}  // namespace content::maps
