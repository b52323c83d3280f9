// The skin banner: one content at a time, the rest queued for the run, so that contents
// sent while a scene loads or while no banner stands are shown by the next scene's banner.
#include <vector>

#include "HomeFixture.h"
#include "engine/ui/Image.h"
#include "game/foundation/Links.h"
#include "game/home/UISkinNotification.h"

using engine::GameObject;

namespace {

// A banner with only its animal bar: the bar's fill tells which content it shows.
void BuildBannerScene(engine::Scene&) {
    auto* banner = GameObject::Create("SkinBanner")->AddComponent<UISkinNotification>();
    banner->references.animalNotif = GameObject::Create("Animal");
    banner->references.animalImage = GameObject::Create("Bar")->AddComponent<engine::Image>();
}

}  // namespace

class SkinBannerTest : public HomeTest {
protected:
    std::vector<float> seen;  // the contents shown, in order
    float last = -1;

    void BeforeEach() override {
        HomeTest::BeforeEach();
        UISkinNotification::PendingNotifications().clear();
        engine::SceneManager::RegisterScene(1, "BannerA", BuildBannerScene);
        engine::SceneManager::RegisterScene(2, "BannerB", BuildBannerScene);
    }
    void AfterEach() override {
        UISkinNotification::PendingNotifications().clear();
        Links::SkinBanner.Reset();
        HomeTest::AfterEach();
    }
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            UISkinNotification* b = UISkinNotification::Instance();
            if (!b || !b->IsShowing()) {
                last = -1;
                continue;
            }
            const float fill = b->references.animalImage->fillAmount();
            if (fill != last) seen.push_back(fill);
            last = fill;
        }
    }
    static void Send(float ratio) { Links::SkinBanner->ShowAnimalNotification("Bear", ratio); }
};

TEST_F(SkinBannerTest, QueuedContentsSurviveSceneLoadsAndShowInOrder) {
    engine::SceneManager::LoadScene(1);
    Frames(2);
    const int before = UISkinNotification::ShownCount();
    Send(0.1f);
    Send(0.2f);
    Send(0.3f);
    EXPECT_EQ(UISkinNotification::PendingNotifications().size(), 2u) << "one shows, two wait";
    Watch(10);
    engine::SceneManager::LoadScene(2);  // the first is cut short; the two keep waiting
    Send(0.4f);                          // sent while the next scene loads
    Watch(30 * 15);
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(UISkinNotification::ShownCount() - before, 4);
    EXPECT_TRUE(UISkinNotification::PendingNotifications().empty());

    // No banner at all for a while (a scene without one): the contents wait for the next.
    engine::SceneManager::LoadScene(1);
    Frames(1);
    GameObject::Destroy(UISkinNotification::Instance()->gameObject());
    Frames(1);
    Send(0.5f);
    Send(0.6f);
    EXPECT_EQ(UISkinNotification::PendingNotifications().size(), 2u);
    seen.clear();
    engine::SceneManager::LoadScene(2);
    Watch(30 * 10);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.6f}));
}
