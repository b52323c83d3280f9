/*
 * Shows banner contents one after another. A content comes in through the link or a direct call;
 * it is shown at once if the banner is free, and otherwise joins a queue shared by the banners of
 * the run. Showing fills one of two layouts, then plays a drop, a pause and a rise. The end of
 * that sequence frees the banner and takes the next content from the queue, so the queue empties
 * itself without outside help.
 */
#include "game/home/UISkinNotification.h"

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Links.h"
#include "game/foundation/LocalizationManager.h"
#include "game/home/SkinParameters.h"

using engine::Ease;

namespace {
int shown = 0;

// The banner as the match and the catalogue reach it; with no banner in the scene the
// content waits for the next scene's banner.
struct BannerLink : Links::ISkinBanner {
    void ShowUnlockNotification(const SkinParameters& skin) override {
        Send(std::make_shared<NotificationContentUnlock>(skin));
    }
    void ShowAnimalNotification(const std::string& animalName, float ratio) override {
        Send(std::make_shared<NotificationContentAnimal>(animalName, ratio));
    }
    static void Send(std::shared_ptr<NotificationContent> c) {
        if (UISkinNotification* b = UISkinNotification::Instance()) b->ShowNotification(std::move(c));
        else UISkinNotification::PendingNotifications().push_back(std::move(c));
    }
};
BannerLink bannerLink;
}  // namespace

// A function's static is built on first use, so contents can be queued before a banner exists, and
// they outlive the scene's objects.
std::vector<std::shared_ptr<NotificationContent>>& UISkinNotification::PendingNotifications() {
    static std::vector<std::shared_ptr<NotificationContent>> queue;
    return queue;
}

int UISkinNotification::ShownCount() { return shown; }

void UISkinNotification::Awake() {
    Instance.Set(this);
    // The link hands out the static object, not this banner, so it stays valid after the banner is
    // destroyed.
    Links::SkinBanner.Set([] { return &bannerLink; });
}

void UISkinNotification::Start() {
    // Hiding comes first because a waiting content activates the object again in Show.
    gameObject()->SetActive(false);
    CheckPendingNotifications();
}

void UISkinNotification::ShowNotification(std::shared_ptr<NotificationContent> content) {
    if (!content) return;
    if (_isShowingNotification) {
        PendingNotifications().push_back(std::move(content));
        return;
    }
    if (auto* unlock = dynamic_cast<NotificationContentUnlock*>(content.get())) SetUnlockContent(*unlock);
    else if (auto* animal = dynamic_cast<NotificationContentAnimal*>(content.get())) SetAnimalContent(*animal);
    Show();
}

void UISkinNotification::SetUnlockContent(const NotificationContentUnlock& content) {
    const SkinParameters& skin = content.skinParameters;
    if (references.normalNotif) references.normalNotif->SetActive(true);
    if (references.animalNotif) references.animalNotif->SetActive(false);
    if (references.unlockCheckTransform) references.unlockCheckTransform->set_localScale(engine::Vector3(0));
    if (references.skinIcon) {
        references.skinIcon->set_sprite(skin.skinIcon);
        references.skinIcon->set_color(skin.skinColor);
    }
    if (references.unlockTitleText) references.unlockTitleText->set_color(skin.mainColor);
    if (references.unlockConditionText) {
        auto a = Links::AchievementManager->GetAchievementForSkin(skin.skinIndex);
        // Without a matching achievement the text is cleared, or the condition of an earlier skin
        // would stay visible.
        references.unlockConditionText->set_text(a ? a->description : "");
    }
}

void UISkinNotification::SetAnimalContent(const NotificationContentAnimal& content) {
    if (references.normalNotif) references.normalNotif->SetActive(false);
    if (references.animalNotif) references.animalNotif->SetActive(true);
    if (references.animalImage) references.animalImage->set_fillAmount(content.unlockRatio);
    if (references.animalNameText) {
        std::string text = LocalizationManager::GetTranslation("TXT_SKIN_ZOO_ESCAPE_CAPTURE");
        const std::string name = LocalizationManager::GetTranslation(content.animalName);
        // The 3 is the length of "{0}"; a translation without the placeholder is shown unchanged,
        // without the name.
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
        references.animalNameText->set_text(text);
    }
}

// The sequence lasts 2.8 s: 0.5 down, 0.3 pause, 0.2 for the check mark, 1.5 to read and 0.3 up.
// An absent part is replaced by an interval of the same length, so the timing and the final
// callback stay as they are.
void UISkinNotification::Show() {
    ++shown;
    gameObject()->SetActive(true);
    _isShowingNotification = true;
    engine::RectTransform* rect = references.notificationTransform.get();
    if (rect) rect->set_anchoredPosition({0, 300});
    engine::Ref<UISkinNotification> self(this);
    engine::Sequence s = engine::Tweens::NewSequence();
    if (rect) s.Append(engine::TweenAnchorPosY(rect, 100.f, 0.5f).SetEase(Ease::OutBack));
    else s.AppendInterval(0.5f);
    s.AppendInterval(0.3f);
    if (references.unlockCheckTransform)
        s.Append(engine::TweenLocalScale(references.unlockCheckTransform.get(), engine::Vector3(1), 0.2f).SetEase(Ease::OutBack));
    else
        s.AppendInterval(0.2f);
    s.AppendInterval(1.5f);
    if (rect) s.Append(engine::TweenAnchorPosY(rect, 300.f, 0.3f).SetEase(Ease::InBack));
    else s.AppendInterval(0.3f);
    s.SetTarget(this).OnComplete([self] {
        if (!self) return;
        // The flag must be cleared before the queue is checked, or ShowNotification would put the
        // next content back at the end of the queue. Hiding also has to come first, since Show
        // activates the object again.
        self->_isShowingNotification = false;
        self->gameObject()->SetActive(false);
        self->CheckPendingNotifications();
    });
}

void UISkinNotification::CheckPendingNotifications() {
    auto& queue = PendingNotifications();
    if (queue.empty()) return;
    // The pointer is copied before the erase, which destroys the queue's own entry; the oldest
    // content goes first.
    auto first = queue.front();
    queue.erase(queue.begin());
    ShowNotification(std::move(first));
}
