// Press feedback, the selectable's glow, the flash and the kit's colour helpers.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/ui/Selectable.h"
#include "game/ui/ColorUtils.h"
#include "game/ui/QixFlash.h"
#include "game/ui/QixPressable.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

class PressFeedback : public WidgetTest {
protected:
    // A button image with an engine button and a pressable of kind T, started.
    template <class T>
    T* Make(bool withButton, bool interactable = true, Vector2 size = {200, 60}) {
        Image* i = MakeImage("Button", size);
        if (withButton) i->gameObject()->AddComponent<Button>()->set_interactable(interactable);
        T* p = i->gameObject()->template AddComponent<T>();
        // Set before the first frame. For kinds not derived from QixButton the line is not
        // compiled, so they need no such member.
        if constexpr (std::is_base_of_v<QixButton, T>) p->overridePixelPerfect = true;
        Frames(1);
        return p;
    }
    static float Scale(Component* c) { return c->transform()->localScale().x; }
    PointerEventData e;
};

TEST_F(PressFeedback, ShrinksOnlyWhenAllowed) {
    // The engine button decides when there is one: not interactable means no shrinking. Without a
    // button the pressable always reacts.
    struct Case {
        const char* name;
        bool button, interactable;
        float pressed;
    } cases[] = {{"interactable button", true, true, 0.95f},
                 {"button not interactable", true, false, 1.f},
                 {"bare pressable", false, false, 0.95f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QixPressable* p = c.button ? static_cast<QixPressable*>(Make<QixButton>(true, c.interactable))
                                   : Make<QixPressable>(false);
        p->OnPointerDown(e);
        Frames(4);
        EXPECT_NEAR(Scale(p), c.pressed, 1e-4);
        p->OnPointerUp(e);
        Frames(8);
        EXPECT_NEAR(Scale(p), 1.f, 1e-4);
        GameObject::Destroy(p->gameObject());
        Frames(1);
    }
}

TEST_F(PressFeedback, ReleaseDuringTheShrinkReturnsFromTheScaleReached) {
    auto* p = Make<QixPressable>(false);
    p->OnPointerDown(e);
    Frames(1);
    const float reached = Scale(p);
    // After one frame the shrink must be under way but unfinished, strictly between 0.95 and 1, or
    // the release would not interrupt anything.
    EXPECT_LT(reached, 1.f);
    EXPECT_GT(reached, 0.95f);
    p->OnPointerUp(e);
    EXPECT_FLOAT_EQ(Scale(p), reached);  // no jump back to the rest scale
    Frames(1);
    // The scale must not go on falling, as it would if the shrink were still running. The small
    // allowance covers rounding.
    EXPECT_GT(Scale(p), reached - 1e-4f);
    Frames(8);
    EXPECT_NEAR(Scale(p), 1.f, 1e-5);
}

TEST_F(PressFeedback, DisablingMidPressRestoresTheRestScale) {
    auto* p = Make<QixSelectable>(true);
    p->transform()->set_localScale(Vector3(1.25f));
    // Init runs again after the scale was changed, so that 1.25 is taken as the rest scale in
    // place of the 1 found at the start.
    p->Init();
    p->OnPointerDown(e);
    Frames(2);
    ASSERT_LT(Scale(p), 1.25f);
    p->set_enabled(false);
    // The rest scale is back at once, without a frame, and the frames below show that no animation
    // is left to move it.
    EXPECT_EQ(p->transform()->localScale(), Vector3(1.25f));
    EXPECT_FALSE(p->highlightImage);
    Frames(3);
    EXPECT_EQ(p->transform()->localScale(), Vector3(1.25f));
}

// The buttons are built without Make, which would set overridePixelPerfect.
TEST_F(PressFeedback, PixelSnapping) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Rect(0, 0, 120, 60);
    auto small = std::make_shared<Sprite>();
    small->rect = Rect(0, 0, 10, 10);
    // 101 by 45 is smaller than its sprite and takes the sprite's 120 by 60. Otherwise each side
    // goes up to the next even number: 131 to 132, 65 to 66 and 44.5 to 46, while 44 stays.
    struct Case {
        Vector2 size;
        std::shared_ptr<Sprite> sprite;
        Vector2 expected;
    } cases[] = {{{101, 45}, sprite, {120, 60}}, {{131, 65}, sprite, {132, 66}}, {{100, 44.5f}, small, {100, 46}},
                 {{100, 44}, small, {100, 44}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        Image* i = MakeImage("Button", c.size);
        i->set_sprite(c.sprite);
        i->gameObject()->AddComponent<Button>();
        i->transform()->set_localPosition({3.7f, -2.2f, 5.f});
        i->gameObject()->AddComponent<QixButton>();
        Frames(1);
        EXPECT_EQ(i->rectTransform()->rect().size(), c.expected);
        // Positions are rounded down, not towards zero: 3.7 becomes 3 and -2.2 becomes -3. The
        // depth is set to 0.
        EXPECT_EQ(i->transform()->localPosition(), Vector3(3, -3, 0));
        EXPECT_EQ(i->GetComponent<Button>()->transition, Selectable::Transition::None);
        GameObject::Destroy(i->gameObject());
        Frames(1);
    }
}

TEST_F(PressFeedback, GlowIsDrawnAsLargeAsTheButtonAndRunsOut) {
    auto* s = Make<QixSelectable>(true);
    s->transform()->set_localScale(Vector3(1.5f));
    s->Init();
    s->set_AlphaTarget(0.6f);
    s->OnPointerDown(e);
    Frames(3);
    ASSERT_TRUE(s->highlightImage);
    EXPECT_EQ(s->highlightImage->material()->shader()->name, "Qixwel/UI/Additive");
    // Both sizes are taken in the same frame, as the press is still changing the scale.
    Vector2 button = WorldSize(s->GetComponent<RectTransform>());
    Vector2 glow = WorldSize(s->highlightImage->rectTransform());
    EXPECT_NEAR(glow.x, button.x, 1e-3);  // the scale applied once, not twice
    EXPECT_NEAR(glow.y, button.y, 1e-3);
    s->OnPointerUp(e);
    Frames(6);  // 0.2 s up
    EXPECT_NEAR(s->highlightMaterial->GetFloat("_Alpha"), 0.6f, 0.02f);
    // 31 frames after the release, about 1 s, the flash has run out and both the image and its
    // material have been let go.
    Frames(25);
    EXPECT_FALSE(s->highlightImage);
    EXPECT_FALSE(s->highlightMaterial);
    // A release after the glow has gone does nothing.
    s->OnPointerUp(e);
    Frames(2);
    EXPECT_FALSE(s->highlightChain);
}

TEST_F(PressFeedback, GlowDestroyedMidFlashIsNotTouched) {
    auto* s = Make<QixSelectable>(true);
    s->set_AlphaTarget(0.6f);
    s->OnPointerDown(e);
    s->OnPointerUp(e);
    Frames(2);
    // The handle is copied so that the alpha can still be read once the image is gone.
    auto material = s->highlightMaterial;
    GameObject::Destroy(s->highlightImage->gameObject());
    Frames(1);
    // Read after the destruction has gone through: a flash still running would change it during
    // the next 10 frames.
    const float alpha = material->GetFloat("_Alpha");
    Frames(10);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), alpha);
}

TEST_F(PressFeedback, AFlashDuringAFlashReplacesIt) {
    Image* i = MakeImage("Flash");
    auto* f = i->gameObject()->AddComponent<QixFlash>();
    ASSERT_TRUE(f->highlightMaterial);
    EXPECT_EQ(f->highlightImage->material()->shader()->name, "Quobix/UI/Additive");
    int peaks = 0;
    f->Highlight([&] { ++peaks; });
    Frames(4);
    EXPECT_GT(f->highlightMaterial->GetFloat("_Alpha"), 0.f);
    // The first flash is replaced after 4 frames, before its peak, so its callback must never run:
    // peaks ends at 1, not 2.
    f->Highlight([&] { ++peaks; });
    EXPECT_FLOAT_EQ(f->highlightMaterial->GetFloat("_Alpha"), 0.f);
    // 6 frames are 0.2 s, the time of the peak, and the alpha is then about 0.4.
    Frames(6);
    EXPECT_EQ(peaks, 1);
    EXPECT_NEAR(f->highlightMaterial->GetFloat("_Alpha"), 0.4f, 0.03f);
    Frames(25);
    EXPECT_EQ(peaks, 1);
    EXPECT_NEAR(f->highlightMaterial->GetFloat("_Alpha"), 0.f, 1e-5);
}

TEST(KitColorUtils, Cases) {
    Log::SetConsole(false);
    const Color base{0.2f, 0.4f, 0.6f, 0.5f}, target{1, 1, 1, 1};
    // Half way from 0.2 to 1 is 0.6, and 0.6 * 255 = 153. The result is opaque although the base
    // has an alpha of 0.5.
    EXPECT_EQ(ColorUtils::GetProportionalColor(base, target, 0.5f), Color32(153, 179, 204, 255));
    EXPECT_EQ(ColorUtils::GetProportionalColor(base, target, 0.f), Color32(51, 102, 153, 255));
    // Here the colour stays and the alpha is scaled: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(ColorUtils::GetProportionalAlpha(base, 0.5f), Color32(51, 102, 153, 64));
    // Out of 0..255: no colour, never a wrapped byte.
    EXPECT_FALSE(ColorUtils::GetProportionalColor(base, target, 2.f));
    EXPECT_FALSE(ColorUtils::GetProportionalAlpha({-0.5f, 0, 0, 1}, 1.f));
    // NaN is false in every comparison, so a test for below 0 or above 255 would let it pass. It
    // has to be refused as well.
    EXPECT_FALSE(ColorUtils::GetProportionalAlpha({0, 0, 0, 1}, std::nanf("")));
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 254.5 gives 254. The range is
    // checked after rounding, so 255.4 is still 255, while 255.6 becomes 256 and is refused.
    struct {
        float in;
        int out;
    } bytes[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {254.5f, 254}, {255.f, 255}, {255.4f, 255}};
    for (auto b : bytes) EXPECT_EQ(ColorUtils::ToByte(b.in), std::optional<uint8_t>(static_cast<uint8_t>(b.out))) << b.in;
    EXPECT_FALSE(ColorUtils::ToByte(255.6f));
    EXPECT_FALSE(ColorUtils::ToByte(-0.6f));
    // Missing colour channels become 0. The second argument is the alpha for arrays without a
    // fourth value and is ignored when there is one.
    EXPECT_EQ(ColorUtils::FromArray({0.1f, 0.2f, 0.3f}, 0.7f), Color(0.1f, 0.2f, 0.3f, 0.7f));
    EXPECT_EQ(ColorUtils::FromArray({0.1f, 0.2f, 0.3f, 0.4f}, 0.7f), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ColorUtils::FromArray({0.1f}, 0.7f), Color(0.1f, 0, 0, 0.7f));
    Log::SetConsole(true);
}
