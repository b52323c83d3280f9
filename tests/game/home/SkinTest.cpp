// The skin object: resize listeners follow the vorl's size ratio; effects start and
// stop together; the rainbow makes its meshes trade places.
#include <cmath>
#include <set>

#include "HomeFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/home/Skin.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The pointers are borrowed: the objects belong to the scene and go with it.
struct SkinRig {
    Skin* skin = nullptr;
    engine::Transform* pipe = nullptr;
    engine::Transform* rim = nullptr;
    engine::Transform* shaft = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

SkinRig MakeSkin() {
    SkinRig r;
    GameObject* root = GameObject::Create("Skin");
    r.pipe = GameObject::Create("Pipe", root->transform())->transform();
    r.rim = GameObject::Create("Rim", root->transform())->transform();
    r.shaft = GameObject::Create("Shaft", root->transform())->transform();
    GameObject* fx = GameObject::Create("Fx", root->transform());
    r.sparks = GameObject::Create("Sparks", fx->transform())->AddComponent<engine::ParticleSystem>();
    // Kept silent at the start, so that any emission later can only come from PlayFX.
    r.sparks->playOnAwake = false;
    // The listeners are spread on purpose: one sits on the skin's own object, the others on its
    // children. The skin has to find them at both levels.
    root->AddComponent<SkinResizePipe>()->references.upTransform = r.pipe;
    r.rim->gameObject()->AddComponent<SkinResizeThickness>()->references.upTransform = r.rim;
    r.shaft->gameObject()->AddComponent<SkinResizeTransform>()->references.upTransform = r.shaft;
    // This listener is given no transform; the test expects it to scale the particle system found
    // below it.
    fx->AddComponent<SkinResizeParticle>();
    r.skin = root->AddComponent<Skin>();
    return r;
}

}  // namespace

class SkinTest : public HomeTest {};

TEST_F(SkinTest, ListenersFollowTheClampedRatio) {
    struct Case {
        float ratio;
        float pipe, rim, shaft, sparks;
    };
    // The expected values are straight lines over the ratio: the pipe runs from 1 to 20, the rim
    // from 0.2 to 2.6, the shaft from 2 to 40 and the sparks from 1 to 20. At 0.5 the shaft is 2 +
    // 38 * 0.5 = 21 and the rim 0.2 + 2.4 * 0.5 = 1.4.
    const Case cases[] = {
        {0.f, 1, 0.2f, 2, 1},
        {0.5f, 10.5f, 1.4f, 21, 10.5f},
        {1.f, 20, 2.6f, 40, 20},
        {-1.f, 1, 0.2f, 2, 1},  // below 0 acts as 0
        {3.f, 20, 2.6f, 40, 20},
    };
    // One skin serves every row, so a size that built on the previous one instead of replacing it
    // would fail at the second row.
    SkinRig r = MakeSkin();
    for (const Case& c : cases) {
        r.skin->SetSize(c.ratio);
        // The skin keeps the ratio as it was given, even -1 or 3; the limits show up in the
        // listeners' results.
        EXPECT_EQ(r.skin->CurrentSize(), c.ratio);
        EXPECT_NEAR(r.pipe->localScale().y, c.pipe, 1e-4f) << c.ratio;
        EXPECT_EQ(r.pipe->localScale().x, 1.f);
        EXPECT_NEAR(r.rim->localPosition().y, c.rim, 1e-4f) << c.ratio;
        EXPECT_NEAR(r.shaft->localScale().y, c.shaft, 1e-4f) << c.ratio;
        EXPECT_NEAR(r.sparks->transform()->localScale().x, c.sparks, 1e-4f) << c.ratio;
    }
}

// A vorl passes (level - 1) / 19: the smallest skin at level 1, the largest at 20.
TEST_F(SkinTest, ResizesWithTheVorlLevel) {
    SkinRig r = MakeSkin();
    for (int level = 1; level <= 20; ++level) {
        r.skin->SetSize((level - 1) / 19.f);
        // The shaft's line becomes 2 + 38 * (level - 1) / 19 = 2 * level, so level 10 gives 20.
        EXPECT_NEAR(r.shaft->localScale().y, 2.f * level, 1e-3f) << level;  // the vorl's diameter
    }
}

TEST_F(SkinTest, ListenersAndEffectsAreGatheredOnce) {
    SkinRig r = MakeSkin();
    r.skin->SetSize(0.f);
    r.skin->PlayFX();
    EXPECT_TRUE(r.sparks->isEmitting());
    // Added after the first resize, when the listeners have already been gathered. A second search
    // would find this one and stretch it to 20 at ratio 1.
    engine::Transform* late = GameObject::Create("Late", r.skin->transform())->transform();
    late->gameObject()->AddComponent<SkinResizePipe>()->references.upTransform = late;
    auto* lateFx = GameObject::Create("LateFx", r.skin->transform())->AddComponent<engine::ParticleSystem>();
    // Stopped by hand, so that if it emitted later, PlayFX would have had to start it.
    lateFx->Stop(true);
    r.skin->SetSize(1.f);
    EXPECT_EQ(late->localScale().y, 1.f);
    r.skin->StopFX();
    r.skin->PlayFX();
    EXPECT_FALSE(lateFx->isEmitting());
    r.skin->StopFX();
    EXPECT_FALSE(r.sparks->isEmitting());
}

TEST_F(SkinTest, SkinWithoutListenersOnlyRecordsTheRatio) {
    Skin* s = GameObject::Create("Plain")->AddComponent<Skin>();
    s->SetSize(0.3f);
    EXPECT_FLOAT_EQ(s->CurrentSize(), 0.3f);
}

TEST_F(SkinTest, RainbowMeshesTradePlaces) {
    GameObject* root = GameObject::Create("Rainbow");
    auto* rainbow = root->AddComponent<CustomSkinRainbow>();
    std::vector<engine::Transform*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* g = GameObject::Create("Part", root->transform());
        g->transform()->set_localPosition({static_cast<float>(i), 0, 0});
        rainbow->renderers.emplace_back(engine::MeshRenderer::Add(g, nullptr, nullptr));
        rainbow->colors.push_back(engine::Color(0.1f * i, 0, 0));
        parts.push_back(g->transform());
    }
    Frames(1);  // start: colours and the first step (k = 0: everything in place)
    EXPECT_EQ(parts[0]->localPosition().x, 0.f);
    ASSERT_TRUE(rainbow->renderers[2]->colorOverride());
    EXPECT_FLOAT_EQ(rainbow->renderers[2]->colorOverride()->r, 0.2f);
    rainbow->ApplyStep(1);
    // At step k a mesh takes the place of the one k further on, wrapping round at the end: at step
    // 1 the meshes go to places 1, 2 and 0.
    EXPECT_EQ(parts[0]->localPosition().x, 1.f);
    EXPECT_EQ(parts[1]->localPosition().x, 2.f);
    EXPECT_EQ(parts[2]->localPosition().x, 0.f);
    // The routine steps every 0.05 s and comes round after n steps.
    Frames(30);
    // How many steps have run by now is left open, so the test asks for three different places
    // instead of an exact order. Two meshes on one spot would shrink the set.
    std::set<float> places;
    for (auto* p : parts) places.insert(p->localPosition().x);
    EXPECT_EQ(places.size(), 3u);
}

TEST_F(SkinTest, RainbowWithOneMeshNeverMovesIt) {
    GameObject* root = GameObject::Create("Rainbow");
    auto* rainbow = root->AddComponent<CustomSkinRainbow>();
    GameObject* g = GameObject::Create("Part", root->transform());
    g->transform()->set_localPosition({4, 0, 0});
    rainbow->renderers.emplace_back(engine::MeshRenderer::Add(g, nullptr, nullptr));
    rainbow->colors.push_back(engine::Color::red());
    // Long enough for several steps of the routine; with a single mesh each of them must lead back
    // to its own place.
    Frames(20);
    EXPECT_EQ(g->transform()->localPosition(), Vector3(4, 0, 0));
}
