#pragma once
// The banner that drops in from the top to announce a skin unlocked by an achievement or
// a step of the animal collection. One shows at a time; contents that arrive meanwhile
// wait in a queue kept for the run, emptied also by the next scene's banner.
#include <memory>
#include <string>
#include <vector>

#include "game/home/SkinParameters.h"

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
struct SkinParameters;

struct NotificationContent {
    virtual ~NotificationContent() = default;
};
struct NotificationContentUnlock : NotificationContent {
    explicit NotificationContentUnlock(const SkinParameters& skin) : skinParameters(skin) {}
    SkinParameters skinParameters;
};
struct NotificationContentAnimal : NotificationContent {
    NotificationContentAnimal(std::string name, float ratio) : animalName(std::move(name)), unlockRatio(ratio) {}
    std::string animalName;
    float unlockRatio = 0;
};

class UISkinNotification : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        engine::Ref<engine::RectTransform> notificationTransform;
        engine::Ref<engine::GameObject> normalNotif;
        engine::Ref<engine::Image> skinIcon;
        engine::Ref<engine::Text> unlockTitleText;
        engine::Ref<engine::Text> unlockConditionText;
        engine::Ref<engine::Transform> unlockCheckTransform;
        engine::Ref<engine::GameObject> animalNotif;
        engine::Ref<engine::Image> animalImage;
        engine::Ref<engine::Text> animalNameText;
    };
    EditorReferences references;

    // The banner made last.
    static inline engine::Singleton<UISkinNotification> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override { Instance.Clear(this); }

    void ShowNotification(std::shared_ptr<NotificationContent> content);
    void SetUnlockContent(const NotificationContentUnlock& content);
    void SetAnimalContent(const NotificationContentAnimal& content);
    void Show();
    void CheckPendingNotifications();
    bool IsShowing() const { return _isShowingNotification; }

    static std::vector<std::shared_ptr<NotificationContent>>& PendingNotifications();
    // How many contents the banners have started to show this run (tests, report).
    static int ShownCount();

private:
    bool _isShowingNotification = false;
};
