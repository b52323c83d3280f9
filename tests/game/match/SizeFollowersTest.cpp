// Everything that follows a vorl's size, on the shipped vorl template: the hole and its
// triggers, the shaft's solid ring, the swallow size and the skin move together, and
// none of them moves while the vorl is dead.
#include <string>

#include "MatchFixture.h"
#include "content/match/VorlTemplate.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"
#include "game/match/VorlTrigger.h"

using engine::GameObject;
using engine::Transform;

namespace {

// A skin whose one listener stretches a mesh to the vorl's diameter.
engine::Prefab StretchSkin() {
    return engine::Prefab{"StretchSkin", [](Transform* parent) {
                              GameObject* root = GameObject::Create("StretchSkin", parent);
                              GameObject* mesh = GameObject::Create("Mesh", root->transform());
                              mesh->AddComponent<SkinResizeTransform>()->references.upTransform = mesh->transform();
                              root->AddComponent<Skin>();
                              return root;
                          }};
}

float Diameter(int level) { return 2.f + 38.f * static_cast<float>(level - 1) / 19.f; }

struct Followers {
    Vorl* vorl = nullptr;
    Transform* shaft = nullptr;
    Transform* swallow = nullptr;  // holder of the swallow trigger
    Transform* bottom = nullptr;
    Transform* skinRoot = nullptr;

    // The widths that must agree: shaft, swallow trigger, bottom trigger, skin.
    std::vector<float> Widths() const {
        return {shaft->localScale().x, swallow->localScale().x, bottom->localScale().x, skinRoot->lossyScale().x};
    }
    int SwallowSize() const { return vorl->references.fallingObjectTrigger->CurrentSize(); }
    float SkinRatio() const { return vorl->CurrentSkin()->CurrentSize(); }
};

Followers Spawn(int level) {
    Followers f;
    // Layers play no part here: the template as it is, without SpawnVorl's layer index.
    GameObject* go = engine::Instantiate(content::match::VorlTemplate());
    f.vorl = go->GetComponent<Vorl>();
    f.vorl->SetIsLocalPlayer(true);
    SkinParameters skin;
    skin.skinTemplate = StretchSkin();
    f.vorl->SetSkin(skin);
    f.vorl->SetLevel(level);
    Transform* root = f.vorl->transform();
    f.shaft = root->Find("Shaft");
    f.swallow = root->Find("Swallow");
    f.bottom = root->Find("PipeBottom");
    f.skinRoot = f.vorl->CurrentSkin()->transform();
    return f;
}

}  // namespace

class SizeFollowersTest : public MatchTest {
protected:
    // Runs frames until the clock, counted in frames, reaches t seconds.
    static void Until(float& clock, float t) {
        while (clock + 1e-4f < t) {
            Frames(1);
            clock += 1.f / 30.f;
        }
    }
};

// The big start: level 2 at once, the meshes start to grow after 1.5 s. The shaft's ring
// used to take its diameter at once, two seconds ahead of the hole and its triggers.
TEST_F(SizeFollowersTest, ABigStartMovesTheShaftTheTriggersAndTheSkinTogether) {
    Followers f = Spawn(1);
    ASSERT_TRUE(f.shaft && f.swallow && f.bottom);
    for (float w : f.Widths()) EXPECT_NEAR(w, Diameter(1), 1e-4f);

    f.vorl->SetLevel(2, true, 1.5f);
    EXPECT_EQ(f.vorl->Level(), 2);
    EXPECT_EQ(f.SwallowSize(), 2) << "the level's swallow size holds from the level change on";
    EXPECT_NEAR(f.SkinRatio(), 1.f / 19.f, 1e-6f);

    float clock = 0.f;
    struct Sample {
        float at;
        float width;  // 0: between the two diameters
    };
    const Sample samples[] = {{0.5f, Diameter(1)}, {1.4f, Diameter(1)}, {1.7f, 0.f}, {2.2f, Diameter(2)}};
    for (const Sample& s : samples) {
        Until(clock, s.at);
        const std::vector<float> widths = f.Widths();
        for (size_t i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], widths[0], 1e-4f) << "follower " << i << " at " << s.at << " s";
            if (s.width > 0.f) {
                EXPECT_NEAR(widths[i], s.width, 1e-4f) << "follower " << i << " at " << s.at << " s";
            }
        }
        if (s.width == 0.f) {
            EXPECT_GT(widths[0], Diameter(1) + 0.1f) << "moving at " << s.at << " s";
        }
    }
}

TEST_F(SizeFollowersTest, ADeadVorlTakesNoNewSizeUntilItRespawns) {
    Followers f = Spawn(3);
    f.vorl->Die(true);
    Frames(10);  // the hole has shrunk
    f.vorl->SetLevel(5);
    EXPECT_EQ(f.vorl->Level(), 5);
    EXPECT_NEAR(f.shaft->localScale().x, Diameter(3), 1e-4f);
    EXPECT_EQ(f.SwallowSize(), 3);
    EXPECT_NEAR(f.SkinRatio(), 2.f / 19.f, 1e-6f);
    EXPECT_NEAR(f.swallow->localScale().x, 0.f, 1e-4f);

    f.vorl->Respawn();
    EXPECT_NEAR(f.shaft->localScale().x, Diameter(5), 1e-4f);
    EXPECT_EQ(f.SwallowSize(), 5);
    EXPECT_NEAR(f.SkinRatio(), 4.f / 19.f, 1e-6f);
    Frames(10);  // the respawn's growth
    for (float w : f.Widths()) EXPECT_NEAR(w, Diameter(5), 1e-4f);
}

// Followers are bound to their owners: a follower destroyed before the vorl is dropped.
TEST_F(SizeFollowersTest, ADestroyedFollowerIsDropped) {
    Followers f = Spawn(1);
    const size_t followers = f.vorl->OnSizeChanged.size();
    GameObject::DestroyImmediate(f.shaft->gameObject());
    EXPECT_EQ(f.vorl->OnSizeChanged.size(), followers - 1);
    f.vorl->SetLevel(4);
    EXPECT_EQ(f.SwallowSize(), 4);
}
