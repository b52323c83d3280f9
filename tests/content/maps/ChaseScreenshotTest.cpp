// Windowed (under Xvfb in the test script): a timed match on the City in which the user
// takes a chase ball; the screenshot shows the chase with the weak opponents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Windowed.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"
#include "game/match/extras/ExtraManager.h"
#include "game/match/modes/ModeLauncher.h"
#include "tests/support/ContentGameTest.h"

namespace {

// Plays a real match in a window until the user is in a chase, and saves a picture of it. The test
// sets up the mode and map, then adds a driver object whose Update steers the user while the
// windowed run goes on. This flag is how the driver reports back; it stays true after the chase
// has ended, so the test can read it once the run is over.
bool chased = false;

// Keeps the chase on in the loaded tuning and leads the user onto a chase ball.
class ChaseDriver : public engine::MonoBehaviour {
public:
    void Update() override {
        // Set again on every frame, because tuning loaded during the boot would otherwise bring
        // its own value back.
        Tuning::Current().blackVorlConfig.ChaseModeEnabled = true;
        BaseGameManager* m = BaseGameManager::Instance.get();
        // Until the match has started there is no user to lead, so the driver waits through the
        // home and the countdown.
        Vorl* user = m && m->HasGameStarted() ? m->CurrentVorl() : nullptr;
        if (!user) return;
        if (user->VorlMode() == Vorl::VorlModeEnum::ChaseMode) {
            chased = true;
            return;
        }
        // One chase is enough: afterwards the user is no longer moved onto balls.
        if (chased) return;
        if (auto* extras = engine::GameObject::FindObjectOfType<Quobix::Extra::ExtraManager>())
            for (auto& b : extras->chaseModeBalls)
                if (b && !b->destroyPending()) {
                    // Only the ball's x and z are taken; the user stays at ground height.
                    const engine::Vector3 at = b->transform()->position();
                    user->transform()->set_position({at.x, 0, at.z});
                    return;
                }
    }
};

class ChaseScreenshotTest : public ContentGameTest {
protected:
    ChaseScreenshotTest() : ContentGameTest(false) {}
};

}  // namespace

TEST_F(ChaseScreenshotTest, TheChaseOnTheCityWindowed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display";
    engine::Random::InitState(5);
    // Mode and map have to be chosen before the first scene loads, since the boot leads on into
    // the match.
    ModeLauncher::Configure("Timer", true);
    ModeLauncher::SetRequestedMap("City");
    engine::SceneManager::LoadScene(0);
    engine::FrameLoop::RunFrame(1.0 / 30);
    engine::GameObject* driver = engine::GameObject::Create("ChaseDriver");
    // The boot goes through several scenes, and the driver must outlive each change to reach the
    // match.
    engine::GameObject::DontDestroyOnLoad(driver);
    driver->AddComponent<ChaseDriver>();

    engine::WindowedRunOptions o;
    // The rest of the boot, the countdown and the chase all have to fit in these 12 seconds.
    o.seconds = 12;
    o.screenshotPath = std::string(VORL_BINARY_DIR) + "/chase.png";
    const int frames = engine::RunWindowed(o);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(chased) << "the user took a chase ball";
    EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));

}
