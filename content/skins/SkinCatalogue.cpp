/*
 * Turns a constant table of skins into shared SkinParameters records and builds the objects those
 * records show. Each row of ROWS becomes one record whose id is the row's index, and its look is
 * wrapped in a prefab that runs BuildSkin when a skin is instantiated. BuildSkin puts the resize
 * listeners on the parts and the Skin component on the root. Catalogue makes the list on its first
 * call, and AddSkinManager hands the same records to a scene's SkinManager. The three power-mode
 * skins use the same builder but have no row, so they have no id and no record.
 */
#include "content/skins/SkinCatalogue.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/home/Skin.h"
#include "game/home/SkinManager.h"

namespace content::skins {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// How a skin object looks. The skin lives in the vorl's unit disc (radius 0.5) under a
// parent scaled to the vorl's diameter; its listeners stretch the shaft and raise the
// rim as the vorl grows.
struct SkinLook {
    // Drawn with the lit material. It also gives the raised lip its darker tone and becomes the
    // record's skinColor, so a change here shows in all three places.
    Color rim;
    Color shaft;
    bool sparkles = false;  // particles rising from the hole
    // Read only when sparkles is true. The looks are filled in by position, so a row that sets a
    // later field must still write this one: Skin_Ice passes false and a white it does not use to
    // reach raisedLip.
    Color sparkColor = Color::white();
    bool raisedLip = false;  // a lip that rises with the vorl's size
    bool rainbow = false;    // coloured segments that trade places
};

// One line of the table, filled in by position: moving or inserting a field here shifts the values
// of every row, and neighbours of the same type would be swapped without a compile error.
struct SkinRow {
    const char* name;
    Color main;
    Color shadow;
    Color xpCircle;
    Color triangle;
    float xpCircleScale;
    int xpCircleLayer;
    bool enableRotation;
    float triangleOffset;
    // True for row 0 alone.
    bool isDefault;
    // True for rows 0 to 17; from Skin_Rainbow on, the skins are kept from bots.
    bool forBots;
    // None except in rows 19 to 24, which belong to one seasonal event each.
    SkinParameters::EventName event;
    SkinLook look;
};

using EN = SkinParameters::EventName;

// An opaque colour. The looks rely on alpha being 1, as the lip's tone below is worked out from
// it.
constexpr Color C(float r, float g, float b) { return {r, g, b, 1}; }

// ids 0..12: the starting set; 13..25 unlock in this order.
const SkinRow ROWS[] = {
    {"Skin_Classic", C(0.2f, 0.6f, 1.0f), C(0.05f, 0.2f, 0.45f), C(0.3f, 0.7f, 1.0f), C(1, 1, 1), 1.0f, 0, true, 0.82f, true, true, EN::None, {C(0.15f, 0.15f, 0.18f), C(0.05f, 0.05f, 0.08f)}},
    {"Skin_Tomato", C(0.95f, 0.3f, 0.25f), C(0.45f, 0.08f, 0.05f), C(1.0f, 0.45f, 0.35f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.8f, 0.2f, 0.15f), C(0.3f, 0.05f, 0.03f)}},
    {"Skin_Lime", C(0.5f, 0.9f, 0.2f), C(0.15f, 0.35f, 0.05f), C(0.6f, 1.0f, 0.3f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.4f, 0.75f, 0.15f), C(0.1f, 0.25f, 0.03f)}},
    {"Skin_Sun", C(1.0f, 0.8f, 0.1f), C(0.45f, 0.3f, 0.0f), C(1.0f, 0.9f, 0.3f), C(0.2f, 0.2f, 0.2f), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.95f, 0.7f, 0.05f), C(0.35f, 0.22f, 0.0f)}},
    {"Skin_Grape", C(0.6f, 0.3f, 0.9f), C(0.2f, 0.05f, 0.35f), C(0.7f, 0.45f, 1.0f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.5f, 0.25f, 0.75f), C(0.15f, 0.05f, 0.25f)}},
    {"Skin_Ocean", C(0.1f, 0.75f, 0.75f), C(0.0f, 0.25f, 0.3f), C(0.3f, 0.9f, 0.9f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.05f, 0.6f, 0.6f), C(0.0f, 0.15f, 0.2f)}},
    {"Skin_Candy", C(1.0f, 0.45f, 0.75f), C(0.45f, 0.1f, 0.3f), C(1.0f, 0.6f, 0.85f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.95f, 0.4f, 0.7f), C(0.35f, 0.05f, 0.2f)}},
    {"Skin_Orange", C(1.0f, 0.55f, 0.1f), C(0.45f, 0.2f, 0.0f), C(1.0f, 0.7f, 0.3f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.9f, 0.45f, 0.05f), C(0.3f, 0.12f, 0.0f)}},
    {"Skin_Snow", C(0.92f, 0.95f, 1.0f), C(0.35f, 0.4f, 0.5f), C(1, 1, 1), C(0.2f, 0.3f, 0.5f), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.9f, 0.92f, 0.98f), C(0.55f, 0.6f, 0.7f)}},
    {"Skin_Night", C(0.25f, 0.25f, 0.35f), C(0.05f, 0.05f, 0.1f), C(0.45f, 0.45f, 0.6f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.1f, 0.1f, 0.16f), C(0.0f, 0.0f, 0.02f)}},
    {"Skin_Mint", C(0.45f, 0.95f, 0.7f), C(0.1f, 0.4f, 0.25f), C(0.6f, 1.0f, 0.8f), C(0.2f, 0.2f, 0.2f), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.35f, 0.85f, 0.6f), C(0.1f, 0.3f, 0.2f)}},
    {"Skin_Cherry", C(0.8f, 0.1f, 0.3f), C(0.35f, 0.0f, 0.1f), C(0.95f, 0.3f, 0.45f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.7f, 0.05f, 0.25f), C(0.25f, 0.0f, 0.08f)}},
    {"Skin_Sky", C(0.55f, 0.8f, 1.0f), C(0.15f, 0.3f, 0.5f), C(0.7f, 0.9f, 1.0f), C(1, 1, 1), 1.0f, 0, true, 0.82f, false, true, EN::None, {C(0.45f, 0.7f, 0.95f), C(0.1f, 0.25f, 0.45f)}},
    // unlockable, in unlock order
    {"Skin_Gold", C(1.0f, 0.85f, 0.3f), C(0.5f, 0.35f, 0.0f), C(1.0f, 0.9f, 0.4f), C(0.3f, 0.2f, 0.0f), 1.1f, 1, true, 0.85f, false, true, EN::None, {C(0.95f, 0.78f, 0.2f), C(0.45f, 0.3f, 0.0f), true, C(1.0f, 0.9f, 0.4f)}},
    {"Skin_Lava", C(1.0f, 0.35f, 0.0f), C(0.4f, 0.08f, 0.0f), C(1.0f, 0.5f, 0.1f), C(1, 1, 1), 1.1f, 1, true, 0.85f, false, true, EN::None, {C(0.25f, 0.1f, 0.05f), C(0.95f, 0.3f, 0.0f), true, C(1.0f, 0.5f, 0.1f), true}},
    {"Skin_Toxic", C(0.6f, 1.0f, 0.0f), C(0.2f, 0.35f, 0.0f), C(0.7f, 1.0f, 0.2f), C(0.1f, 0.1f, 0.1f), 1.1f, 1, true, 0.85f, false, true, EN::None, {C(0.2f, 0.25f, 0.2f), C(0.5f, 0.95f, 0.0f), true, C(0.6f, 1.0f, 0.1f)}},
    {"Skin_Galaxy", C(0.45f, 0.2f, 0.8f), C(0.1f, 0.0f, 0.25f), C(0.6f, 0.4f, 1.0f), C(1, 1, 1), 1.1f, 1, false, 0.85f, false, true, EN::None, {C(0.15f, 0.05f, 0.3f), C(0.02f, 0.0f, 0.08f), true, C(0.9f, 0.85f, 1.0f)}},
    {"Skin_Ice", C(0.6f, 0.95f, 1.0f), C(0.1f, 0.35f, 0.45f), C(0.75f, 1.0f, 1.0f), C(0.1f, 0.3f, 0.4f), 1.1f, 1, true, 0.85f, false, true, EN::None, {C(0.75f, 0.95f, 1.0f), C(0.35f, 0.7f, 0.85f), false, C(1, 1, 1), true}},
    {"Skin_Rainbow", C(1.0f, 0.3f, 0.6f), C(0.35f, 0.05f, 0.2f), C(1.0f, 0.6f, 0.2f), C(1, 1, 1), 1.15f, 2, true, 0.85f, false, false, EN::None, {C(1, 1, 1), C(0.1f, 0.1f, 0.1f), false, C(1, 1, 1), false, true}},
    {"Skin_Pumpkin", C(1.0f, 0.5f, 0.0f), C(0.3f, 0.1f, 0.0f), C(1.0f, 0.6f, 0.1f), C(0.1f, 0.1f, 0.1f), 1.1f, 1, true, 0.85f, false, false, EN::Halloween, {C(0.95f, 0.45f, 0.0f), C(0.15f, 0.05f, 0.0f), true, C(0.6f, 1.0f, 0.2f)}},
    {"Skin_Xmas", C(0.9f, 0.1f, 0.15f), C(0.0f, 0.3f, 0.1f), C(0.1f, 0.7f, 0.25f), C(1, 1, 1), 1.1f, 1, true, 0.85f, false, false, EN::Christmas, {C(0.9f, 0.1f, 0.15f), C(0.05f, 0.35f, 0.1f), true, C(1, 1, 1)}},
    {"Skin_Dragon", C(0.95f, 0.15f, 0.1f), C(0.4f, 0.3f, 0.0f), C(1.0f, 0.8f, 0.2f), C(1, 1, 1), 1.1f, 1, true, 0.85f, false, false, EN::LunarNewYear, {C(0.9f, 0.7f, 0.1f), C(0.6f, 0.05f, 0.05f), true, C(1.0f, 0.85f, 0.3f)}},
    {"Skin_Heart", C(1.0f, 0.35f, 0.55f), C(0.45f, 0.05f, 0.15f), C(1.0f, 0.55f, 0.7f), C(1, 1, 1), 1.1f, 1, true, 0.85f, false, false, EN::ValentinDay, {C(1.0f, 0.4f, 0.6f), C(0.55f, 0.05f, 0.2f), true, C(1.0f, 0.6f, 0.75f)}},
    {"Skin_Egg", C(0.95f, 0.9f, 0.55f), C(0.4f, 0.35f, 0.1f), C(0.6f, 0.85f, 1.0f), C(0.3f, 0.3f, 0.3f), 1.1f, 1, true, 0.85f, false, false, EN::Easter, {C(0.95f, 0.9f, 0.6f), C(0.6f, 0.85f, 1.0f), false, C(1, 1, 1), true}},
    {"Skin_Beach", C(0.2f, 0.8f, 0.95f), C(0.55f, 0.45f, 0.2f), C(1.0f, 0.85f, 0.45f), C(1, 1, 1), 1.1f, 1, true, 0.85f, false, false, EN::Summer, {C(0.95f, 0.85f, 0.55f), C(0.1f, 0.6f, 0.85f), true, C(0.8f, 0.95f, 1.0f)}},
    {"Skin_Diamond", C(0.8f, 0.95f, 1.0f), C(0.2f, 0.35f, 0.5f), C(0.9f, 1.0f, 1.0f), C(0.1f, 0.2f, 0.4f), 1.2f, 2, true, 0.88f, false, false, EN::None, {C(0.85f, 0.95f, 1.0f), C(0.5f, 0.75f, 0.95f), true, C(1, 1, 1), true}},
};

// Follows the table by itself, so a new skin needs only a new row. Append it at the end: a row put
// in the middle raises the id of every skin after it.
constexpr int SKIN_COUNT = sizeof(ROWS) / sizeof(ROWS[0]);
// Stops the build when rows are lost. It does not notice rows that were reordered or inserted,
// though these change ids as well.
static_assert(SKIN_COUNT >= 26, "the catalogue holds 26 skins or more");

// Makes a new material on each call, so recolouring one part of a skin leaves the others as they
// are.
std::shared_ptr<engine::Material> Unlit(const Color& c) { return engine::Material::Create("Unlit/Color", c); }

// Takes over the mesh pointer. Unlit is the default and serves the shaft, whose colour then stays
// flat whatever the light; the rim and lip ask for the lit material.
void AddRenderer(GameObject* go, std::shared_ptr<engine::Mesh> mesh, const Color& c, bool lit = false) {
    engine::MeshRenderer::Add(go, std::move(mesh), lit ? engine::Material::Create("Standard", c) : Unlit(c));
}

// Builds a skin object: a rim at the opening, a shaft that deepens with the vorl, and
// the optional lip, sparkles and rainbow segments.
GameObject* BuildSkin(const std::string& name, const SkinLook& look, engine::Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);

    // Two nodes, so that the shaft can be stretched from its top. The inner cylinder is 1 high and
    // centred at -0.5, so it runs from 0 down to -1; scaling the outer node by 3 in y takes the
    // bottom to -3 and leaves the top at the opening.
    GameObject* shaftRoot = GameObject::Create("Shaft", root->transform());
    GameObject* shaft = GameObject::Create("Inner", shaftRoot->transform());
    shaft->transform()->set_localPosition({0, -0.5f, 0});  // hangs below the opening
    AddRenderer(shaft, engine::Meshes::Cylinder(0.5f, 1.f, 32, false, true), look.shaft);
    auto* pipe = shaftRoot->AddComponent<SkinResizePipe>();
    // The listener is given its own object, the outer node, and not the cylinder: scaling the
    // cylinder itself would push its top out of the opening as well.
    pipe->references.upTransform = shaftRoot->transform();

    GameObject* rim = GameObject::Create("Rim", root->transform());
    rim->transform()->set_localPosition({0, 0.03f, 0});
    // The outer edge, 0.5, matches the shaft's radius and the edge of the unit disc; the 0.03 lift
    // sets the ring just above the shaft's top.
    AddRenderer(rim, engine::Meshes::Ring(0.44f, 0.5f, 48), look.rim, true);

    // The listener sits on LipRoot but is handed the Lip child, so the lip moves against a parent
    // that stays at the opening.
    if (look.raisedLip) {
        GameObject* lipRoot = GameObject::Create("LipRoot", root->transform());
        GameObject* lip = GameObject::Create("Lip", lipRoot->transform());
        lip->transform()->set_localPosition({0, 0.2f, 0});
        // The factor 0.8 dims alpha along with the colour, so 0.2 is added back to keep the lip
        // opaque: 1 * 0.8 + 0.2 = 1. For Skin_Ice the red goes from 0.75 to 0.6.
        AddRenderer(lip, engine::Meshes::Ring(0.47f, 0.52f, 48), look.rim * 0.8f + Color(0, 0, 0, 0.2f), true);
        lipRoot->AddComponent<SkinResizeThickness>()->references.upTransform = lip->transform();
    }

    if (look.sparkles) {
        GameObject* fx = GameObject::Create("Fx", root->transform());
        GameObject* sparks = GameObject::Create("Sparkles", fx->transform());
        auto* ps = sparks->AddComponent<engine::ParticleSystem>();
        // The particles do not start by themselves; they wait until something plays the system.
        ps->playOnAwake = false;
        ps->shape = engine::ParticleShape::Circle;
        ps->radius = 0.05f;
        ps->startSpeed = engine::MinMax(0.5f, 1.5f);
        ps->startLifetime = engine::MinMax(0.6f, 1.2f);
        ps->startSize = engine::MinMax(0.04f, 0.1f);
        ps->startColor = look.sparkColor;
        // Ends at white with no alpha, so a spark loses its tint while it fades out.
        ps->endColor = Color(1, 1, 1, 0);
        ps->endSize = 0.3f;
        ps->rateOverTime = 12;
        // Well above what the settings here need: 12 a second living at most 1.2 seconds gives
        // about 15 at once. With that lifetime the cap would begin to hold particles back above 50
        // a second.
        ps->maxParticles = 60;
        fx->AddComponent<SkinResizeParticle>();
    }

    if (look.rainbow) {
        // Must hold as many colours as the loop below makes segments, six.
        static const Color SEGMENTS[] = {C(1, 0.2f, 0.2f), C(1, 0.6f, 0.1f), C(1, 0.95f, 0.2f),
                                         C(0.3f, 0.9f, 0.3f), C(0.2f, 0.5f, 1), C(0.6f, 0.3f, 0.9f)};
        GameObject* band = GameObject::Create("Rainbow", root->transform());
        auto* rainbow = band->AddComponent<CustomSkinRainbow>();
        auto dot = engine::Meshes::Sphere(0.05f, 10, 6);
        // The six segments share one mesh and one white material, and their colours travel
        // separately in the component's list. A colour written to this material itself would show
        // on all six.
        auto white = engine::Material::Create("Standard", Color::white());
        for (int i = 0; i < 6; ++i) {
            GameObject* seg = GameObject::Create("Segment " + std::to_string(i), band->transform());
            // Spaces the segments evenly, 60 degrees apart. Segment 1 lands at x = 0.5 * 0.47 =
            // 0.235 and z = 0.407; the radius 0.47 is the middle of the rim, which runs from 0.44
            // to 0.5.
            const float a = engine::Mathf::PI * 2 * static_cast<float>(i) / 6.f;
            seg->transform()->set_localPosition({std::cos(a) * 0.47f, 0.05f, std::sin(a) * 0.47f});
            // Renderers and colours are pushed together, so the same index in both lists means the
            // same segment.
            rainbow->renderers.emplace_back(engine::MeshRenderer::Add(seg, dot, white));
            rainbow->colors.push_back(SEGMENTS[i]);
        }
    }

    // Added last, when the children and listeners are in place, so that whatever Skin looks up on
    // being added can be found.
    root->AddComponent<Skin>();
    return root;
}

// Name and look are captured by value, since the prefab outlives the temporaries that the
// power-mode functions pass in. Nothing is built until the prefab is called, and each call builds
// a separate object.
engine::Prefab SkinPrefab(const std::string& name, const SkinLook& look) {
    return {name, [name, look](engine::Transform* parent) { return BuildSkin(name, look, parent); }};
}

}  // namespace

// The list is const but the records it points to are not: a change made through one of these
// pointers is seen by everyone who holds the catalogue.
const std::vector<std::shared_ptr<SkinParameters>>& Catalogue() {
    static const std::vector<std::shared_ptr<SkinParameters>> skins = [] {
        std::vector<std::shared_ptr<SkinParameters>> out;
        auto icon = engine::Sprite::Circle();
        for (int i = 0; i < SKIN_COUNT; ++i) {
            const SkinRow& r = ROWS[i];
            auto s = std::make_shared<SkinParameters>();
            s->skinIndex = i;
            s->skinIcon = icon;
            s->skinTemplate = SkinPrefab(r.name, r.look);
            s->mainColor = r.main;
            s->shadowColor = r.shadow;
            // The user's ranking line is drawn on the main colour: its text must stand out.
            const float luminance = 0.299f * r.main.r + 0.587f * r.main.g + 0.114f * r.main.b;
            // Dark text from a luminance above 0.7, white otherwise. Skin_Snow comes to about 0.95
            // and gets dark text, Skin_Classic to about 0.53 and gets white. Skin_Lime, at 0.7006,
            // is only just on the dark side, so a slight change of its main colour would flip it.
            s->rankingColor = luminance > 0.7f ? Color(0.1f, 0.1f, 0.1f, 1) : Color::white();
            // Moves the main colour 35 percent of the way to white, so bots' lines look paler than
            // the user's: a red of 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48.
            s->botRankingColor = Color::Lerp(r.main, Color::white(), 0.35f);
            s->xpCircleColor = r.xpCircle;
            s->triangleDirectionColor = r.triangle;
            // The rim's colour, not the main one; they differ in many rows, as in Skin_Classic
            // with its blue main colour and near-black rim.
            s->skinColor = r.look.rim;
            s->xpCircleScale = r.xpCircleScale;
            s->xpCircleLayer = r.xpCircleLayer;
            s->enableRotation = r.enableRotation;
            s->startRotation = {0, 0, 0};
            s->triangleDirectionOffset = r.triangleOffset;
            s->isDefaultSkin = r.isDefault;
            s->isAvailableForBots = r.forBots;
            s->eventName = r.event;
            out.push_back(std::move(s));
        }
        return out;
    }();
    return skins;
}

SkinManager* AddSkinManager(engine::Transform* parent) {
    auto* m = GameObject::Create("SkinManager", parent)->AddComponent<SkinManager>();
    // Set once the component is attached, so code that runs inside AddComponent does not see these
    // records yet.
    m->Skins = Catalogue();
    return m;
}

// Near-black rim over a red shaft, with orange sparks and a raised lip. The braces fill SkinLook
// by position, as in the table.
engine::Prefab PlayerFrenzyModeSkin() {
    return SkinPrefab("Skin_Frenzy", {C(0.05f, 0.05f, 0.05f), C(0.8f, 0.05f, 0.05f), true, C(1.0f, 0.3f, 0.1f), true});
}

// The same parts as the frenzy skin, in purple.
engine::Prefab PlayerChaseModeSkin() {
    return SkinPrefab("Skin_Chase", {C(0.02f, 0.02f, 0.02f), C(0.3f, 0.0f, 0.5f), true, C(0.7f, 0.3f, 1.0f), true});
}

// Two greys and nothing else: the look's defaults leave out sparkles, lip and rainbow, so only the
// shaft and rim are built.
engine::Prefab OpponentChaseModeSkin() {
    return SkinPrefab("Skin_Weak", {C(0.7f, 0.7f, 0.75f), C(0.35f, 0.35f, 0.4f)});
}

}  // namespace content::skins
