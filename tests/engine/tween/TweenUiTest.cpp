// The tween helpers on the real canvas types and materials.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

TEST(TweenUi, NamedPropertiesOfCanvasObjects) {
    // The console log is off while the test runs and comes back on at the end, so that later tests
    // log as before.
    Log::SetConsole(false);
    FrameLoop::Reset();
    Canvas* canvas = UI::CreateCanvas("canvas");
    Image* image = UI::CreateImage("bar", canvas->transform());
    auto* rect = image->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    // Gives the property a known start, so that reaching 0.4 later can only come from the tween.
    material->SetFloat("_Alpha", 0.f);

    // Each of these tweens lasts 0.5 s and the loop below runs five frames of 0.1 s, so all have
    // reached their end values when checked.
    TweenAnchorPosX(rect, 100.f, 0.5f);
    TweenAnchorPosY(rect, -40.f, 0.5f);
    TweenFade(image, 0.25f, 0.5f);
    TweenFade(group, 0.f, 0.5f);
    image->set_fillAmount(0.f);
    TweenFillAmount(image, 0.75f, 0.5f);
    // The tween gets a raw pointer, so the local shared_ptr must keep the material alive while it
    // runs. The last argument binds the tween to the image's lifetime.
    TweenMaterialFloat(material.get(), "_Alpha", 0.4f, 0.5f, image);
    TweenLocalScale(image->transform(), 2.f, 0.5f);
    for (int i = 0; i < 5; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_NEAR(rect->anchoredPosition().x, 100.f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, -40.f, 1e-3f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.4f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 2.f);

    // Bound to the image: destroying it stops the material tween too.
    Tween t = TweenMaterialFloat(material.get(), "_Alpha", 0.f, 1.f, image);
    // Three frames cover only 0.3 s of the 1 s tween, so if it is inactive afterwards it was
    // stopped, not finished.
    GameObject::Destroy(image->gameObject());
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(0.1);
    EXPECT_FALSE(t.IsActive());
    Tweens::KillAll();
    FrameLoop::Reset();
    Log::SetConsole(true);
}
