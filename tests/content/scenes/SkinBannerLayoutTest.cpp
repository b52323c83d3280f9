// The skin banner of every scene: shown, it hangs wholly on the screen under the top edge;
// hidden, wholly above it.
#include <gtest/gtest.h>

#include "content/scenes/SkinBanner.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class SkinBannerLayoutTest : public EngineTest {};

TEST_F(SkinBannerLayoutTest, ShownOnTheScreenAndHiddenAboveIt) {
    Canvas* canvas = UI::CreateCanvas("Canvas");
    content::screens::AddSkinBanner(canvas->transform());
    GameObject* banner = GameObject::Find("SkinBanner");
    ASSERT_TRUE(banner);
    auto* rect = banner->GetComponent<RectTransform>();
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    auto box = [&](float y) {
        rect->set_anchoredPosition({0, y});
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return std::pair<Vector3, Vector3>{c[0], c[2]};
    };
    const auto [low, high] = box(100);  // where the banner rests while shown
    EXPECT_GE(low.x, 0.f);
    EXPECT_LE(high.x, w);
    EXPECT_GE(low.y, 0.f);
    EXPECT_LE(high.y, h) << "the shown banner reaches past the top edge";
    EXPECT_GT(low.y, h * 0.6f) << "it hangs from the top";
    const auto [hiddenLow, hiddenHigh] = box(300);  // where it starts and ends
    EXPECT_GE(hiddenLow.y, h) << "the hidden banner shows under the top edge";
}
