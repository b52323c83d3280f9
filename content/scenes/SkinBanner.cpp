#include "content/scenes/SkinBanner.h"

#include "content/scenes/ScreenBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/home/UISkinNotification.h"

using namespace engine;

namespace content::screens {

void AddSkinBanner(Transform* canvas) {
    // The banner moves between anchored heights 300 (hidden) and 100 (shown) around a point
    // 220 below the top edge: shown, it hangs 60 under the top; hidden, it is wholly above.
    GameObject* area = Node("SkinBannerArea", canvas, {0.5f, 1}, {0, -220}, {460, 0});
    GameObject* root = Node("SkinBanner", area->transform(), {0.5f, 0.5f}, {0, 300}, {460, 120});
    // Opaque: it covers the interface under it for its few seconds instead of mixing with it.
    Box(root, Color(PANEL.r, PANEL.g, PANEL.b, 1), Sprite::RoundedRect());
    auto* banner = root->AddComponent<UISkinNotification>();
    auto& r = banner->references;
    r.notificationTransform = root->GetComponent<RectTransform>();

    GameObject* normal = Fill("Unlock", root->transform());
    r.normalNotif = normal;
    r.skinIcon = Box(Node("SkinIcon", normal->transform(), {0, 0.5f}, {60, 0}, {90, 90}), Color::white(), Sprite::Circle());
    r.unlockTitleText = Label(Node("Title", normal->transform(), {0.5f, 0.5f}, {40, 25}, {320, 40}),
                              T("TXT_SKIN_UNLOCKED"), 28, Color::white());
    Text* condition = Label(Node("Condition", normal->transform(), {0.5f, 0.5f}, {40, -20}, {320, 50}), "", 18,
                            Color(0.85f, 0.85f, 0.9f, 1));
    condition->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    r.unlockConditionText = condition;
    GameObject* check = Node("Check", normal->transform(), {1, 1}, {-20, -20}, {36, 36});
    Box(check, Color(0.3f, 0.85f, 0.4f, 1), Sprite::Circle());
    r.unlockCheckTransform = check->transform();

    GameObject* animal = Fill("Animal", root->transform());
    r.animalNotif = animal;
    GameObject* barBack = Node("AnimalBar", animal->transform(), {0.5f, 0.5f}, {0, -25}, {380, 22});
    Box(barBack, Color(0, 0, 0, 0.5f), Sprite::RoundedRect());
    Image* fill = Box(Fill("Fill", barBack->transform()), ACCENT, Sprite::White());
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    r.animalImage = fill;
    r.animalNameText = Label(Node("AnimalName", animal->transform(), {0.5f, 0.5f}, {0, 20}, {420, 40}), "", 22,
                             Color::white());
    animal->SetActive(false);
}

}  // namespace content::screens
